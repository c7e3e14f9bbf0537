#pragma once
// A track split at a fill point: the filled side shows the "selected" image of the current state,
// the rest the "normal" image; fixed end pieces (the margins) take the selected image once the
// track is filled past them. Images are drawn at the drawer's origin, each piece clipped to its
// part of the track. Setters notify the whole rectangle only when the value changes.
// Main thread.
#include "framework/graphics/C2DGraphicsBase.h"
#include "framework/graphics/CDynamicImageCatalog.h"

namespace Vesk::DataModel::GUIWidgets {

class CMultiBitmapLinearDrawer : public Graphics::C2DGraphicsBase {
public:
    explicit CMultiBitmapLinearDrawer(int statesCount);

    void Draw(Graphics::IDrawSurface& surface) override;
    // The selected image decides on the filled side (the fill point itself included), the normal
    // image elsewhere.
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override;

    void SetHorizontal(bool horizontal);
    [[nodiscard]] bool IsHorizontal() const { return m_horizontal; }
    // "Before" is the left end of a horizontal track and the bottom end of a vertical one.
    void SetMarginBefore(int margin);
    void SetMarginAfter(int margin);
    [[nodiscard]] int GetMarginBefore() const { return m_marginBefore; }
    [[nodiscard]] int GetMarginAfter() const { return m_marginAfter; }
    void SetFillFraction(float fraction);
    [[nodiscard]] float GetFillFraction() const { return m_fraction; }
    void SetStateIndex(int index);
    [[nodiscard]] int GetStateIndex() const { return m_state; }
    void SetReversed(bool reversed);
    [[nodiscard]] bool IsReversed() const { return m_reversed; }
    // Takes the image and its optional mouse mask (deleted for an index outside the catalogue).
    void SetImage(bool selected, int index, Graphics::ISharedImageResource* image, Graphics::I2DDrawer* mask);
    // The largest width and height over both catalogues.
    void UpdateSize();
    // The part of the travel that the selected middle piece covers (before reversal).
    [[nodiscard]] Core::C2DRectangle GetFilledRect() const;

private:
    // The fill length along the travel: the fraction of the length between the margins, rounded
    // half away from zero.
    [[nodiscard]] int FillLength() const;
    void DrawHorizontal(Graphics::IDrawSurface& surface);
    void DrawVertical(Graphics::IDrawSurface& surface);
    // Draws the part {x, y, w, h} of the selected or normal image (swapped when reversed).
    void DrawPiece(Graphics::IDrawSurface& surface, bool selected, const Core::C2DRectangle& part, int sourceX);

    Graphics::CDynamicImageCatalog m_normal;
    Graphics::CDynamicImageCatalog m_selected;
    float m_fraction = 0.0F;
    int m_state = 1;
    bool m_reversed = false;
    bool m_horizontal = true;
    int m_marginBefore = 0;
    int m_marginAfter = 0;
};

} // namespace Vesk::DataModel::GUIWidgets
