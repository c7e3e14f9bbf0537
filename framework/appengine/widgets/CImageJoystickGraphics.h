#pragma once
// The drawer of the image joystick: a thumb image per pushable state, placed by the x and y
// positions inside the drawer less its margins (x at 0 puts the thumb's centre on the left margin,
// y at 1 on the top one). A thumb box of its own size, when set, aligns the image on its right and
// bottom edges and is what the pointer hits; otherwise the thumb image's mouse mask is. Nothing
// outside the thumb belongs to the widget. Main thread.
#include "framework/appengine/widgets/WidgetStateValues.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/controls/IParamViewer.h"
#include "framework/graphics/C2DGraphicsBase.h"
#include "framework/graphics/CDynamicImageCatalog.h"

namespace Vesk::DataModel::GUIWidgets {

class CImageJoystickGraphics : public Graphics::C2DGraphicsBase {
public:
    // All three must outlive the drawer.
    CImageJoystickGraphics(PushableWidget::StateValue& state, Controls::IParamViewer& x, Controls::IParamViewer& y);
    ~CImageJoystickGraphics() override;
    CImageJoystickGraphics(const CImageJoystickGraphics&) = delete;
    CImageJoystickGraphics& operator=(const CImageJoystickGraphics&) = delete;

    void Draw(Graphics::IDrawSurface& surface) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool SetOpacity(double opacity) override;
    bool IsTransparent() override { return true; }
    void SetSize(const Core::C2DSize& size) override;

    // A change fires the margin-changed event and redraws the whole drawer.
    void SetHorizontalMargin(int pixels);
    void SetVerticalMargin(int pixels);
    [[nodiscard]] int GetHorizontalMargin() const { return m_hMargin; }
    [[nodiscard]] int GetVerticalMargin() const { return m_vMargin; }
    [[nodiscard]] Core::IEventProvider& GetMarginChangedEvent() { return m_marginChanged; }
    // −1 takes that dimension from the normal thumb image.
    void SetThumbSize(int width, int height);
    // Takes the image and its optional mouse mask for a state index (0 disabled .. 4 pushed); any
    // other index deletes them.
    void SetThumbImage(int index, Graphics::ISharedImageResource* image, Graphics::I2DDrawer* mask);
    // The thumb box's size with −1 resolved.
    [[nodiscard]] Core::C2DSize GetThumbSize() const;
    // The thumb box's top-left corner for the current positions.
    [[nodiscard]] Core::C2DPoint GetThumbPosition() const;

private:
    // What the thumb covers at a position: its box and its image.
    [[nodiscard]] Core::C2DRectangle ThumbArea(const Core::C2DPoint& position) const;
    [[nodiscard]] Core::C2DPoint ImageOrigin(const Core::C2DPoint& position) const;
    void OnPositionChanged();
    void OnStateChanged() { InvalidateAll(); }
    // The whole drawer is redrawn and the thumb position taken again.
    void Refresh();

    PushableWidget::StateValue& m_state;
    Controls::IParamViewer& m_x;
    Controls::IParamViewer& m_y;
    int m_hMargin = 0;
    int m_vMargin = 0;
    Graphics::CDynamicImageCatalog m_images{PushableWidget::kStatesCount};
    int m_thumbWidth = -1;
    int m_thumbHeight = -1;
    Core::C2DPoint m_lastPosition;
    Core::TCommand<CImageJoystickGraphics> m_positionCommand{this, &CImageJoystickGraphics::OnPositionChanged};
    Core::TCommand<CImageJoystickGraphics> m_stateCommand{this, &CImageJoystickGraphics::OnStateChanged};
    Core::CEventProvider m_marginChanged;
};

} // namespace Vesk::DataModel::GUIWidgets
