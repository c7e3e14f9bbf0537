#pragma once
// The drawer of an image group box: a frame of nine images (four corners, four edges and a
// centre) that fills whatever size it is given. Corners keep their image size, the top and bottom
// edges run along the width, the left and right edges along the height and the centre takes the
// rest; edges and centre repeat their image (tiled) or stretch it. A part without an image takes
// no space. Main thread.
#include "framework/graphics/C2DGraphicsBase.h"
#include "framework/graphics/CImageGraphics.h"
#include <array>

namespace Vesk::DataModel::GUIWidgets {

class CImageGroupBoxGraphics : public Graphics::C2DGraphicsBase {
public:
    // The parts by index.
    enum EPart : int {
        kTopLeft = 0,
        kTop = 1,
        kTopRight = 2,
        kLeft = 3,
        kCenter = 4,
        kRight = 5,
        kBottomLeft = 6,
        kBottom = 7,
        kBottomRight = 8,
    };
    static constexpr int kPartCount = 9;

    CImageGroupBoxGraphics();
    ~CImageGroupBoxGraphics() override = default;

    // Takes over the image and the mouse mask (either may be null) and invalidates the whole box;
    // the parts are placed again at the next SetSize. An index outside 0..8 is ignored.
    void SetPartImage(int part, Graphics::ISharedImageResource* image, Graphics::I2DDrawer* mouseMask);
    // Graphics::kRenderTiled (the default) or Graphics::kRenderStretched for the edges and the centre.
    void SetDrawMode(int mode);
    [[nodiscard]] int GetDrawMode() const { return m_drawMode; }

    void Draw(Graphics::IDrawSurface& surface) override;
    // A point hits a part inside the part's rectangle, tested in the part's own coordinates.
    bool HitTest(const Core::C2DPoint& point) override;
    bool SetOpacity(double opacity) override;
    bool IsTransparent() override;
    void ExcludeFromClip(Graphics::IDrawSurface& surface, const Core::C2DPoint& position,
                         const Core::C2DRectangle& clip) override;
    void SetSize(const Core::C2DSize& size) override;

    [[nodiscard]] Core::C2DPoint GetPartPosition(int part) const { return m_positions[part]; }
    [[nodiscard]] Core::C2DSize GetPartSize(int part) const { return m_sizes[part]; }
    [[nodiscard]] Graphics::CImageGraphics& GetPartDrawer(int part) { return m_parts[part]; }
    // A part is present when its image is wider and higher than 0.
    [[nodiscard]] bool IsPartPresent(int part) const;

private:
    void PlaceParts();
    void StretchParts();
    void ApplyPartSizes();
    [[nodiscard]] bool PresentPartsFillBox() const;

    std::array<Graphics::CImageGraphics, kPartCount> m_parts;
    std::array<Core::C2DPoint, kPartCount> m_positions{};
    std::array<Core::C2DSize, kPartCount> m_sizes{};
    int m_drawMode = Graphics::kRenderTiled;
};

} // namespace Vesk::DataModel::GUIWidgets
