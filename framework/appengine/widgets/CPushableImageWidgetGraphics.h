#pragma once
// The drawer of buttons, toggle switches and action buttons: one image per pushable state
// (disabled, normal, focused, hovered, pushed), the image of the current state drawn.
// Main thread.
#include "framework/appengine/widgets/WidgetStateValues.h"
#include "framework/core/events/TArgCommand.h"
#include "framework/core/events/TCommand.h"
#include "framework/graphics/C2DGraphicsBase.h"
#include "framework/graphics/CMultiImageDrawer.h"

namespace Vesk::DataModel::GUIWidgets {

class CPushableImageWidgetGraphics : public Graphics::C2DGraphicsBase {
public:
    // The state value must outlive the drawer.
    explicit CPushableImageWidgetGraphics(Core::TIConstValue<PushableWidget::EStateValue>& state);
    ~CPushableImageWidgetGraphics() override;
    CPushableImageWidgetGraphics(const CPushableImageWidgetGraphics&) = delete;
    CPushableImageWidgetGraphics& operator=(const CPushableImageWidgetGraphics&) = delete;

    void Draw(Graphics::IDrawSurface& surface) override { m_drawer.Draw(surface); }
    bool HitTest(const Core::C2DPoint& point) override { return m_drawer.HitTest(point); }
    bool SetOpacity(double opacity) override { return m_drawer.SetOpacity(opacity); }
    bool IsTransparent() override { return m_drawer.IsTransparent(); }
    void SetSize(const Core::C2DSize& size) override;

    // Takes the image and its optional mouse mask; an index of 5 or more deletes them.
    void SetImage(int index, Graphics::ISharedImageResource* image, Graphics::I2DDrawer* mask);
    // The largest width and the largest height of the images.
    void UpdateSize() { SetSize(m_drawer.GetMaxImageSize()); }

private:
    void OnStateChanged() { m_drawer.SetCurrentImage(m_state.GetValue()); }
    void OnInvalidated(const Core::C2DRectangle& rect) { GetInvalidateEvent().Notify(rect); }

    Core::TIConstValue<PushableWidget::EStateValue>& m_state;
    Graphics::CMultiImageDrawer m_drawer;
    Core::TCommand<CPushableImageWidgetGraphics> m_stateCommand{this, &CPushableImageWidgetGraphics::OnStateChanged};
    Core::TArgCommand<CPushableImageWidgetGraphics, const Core::C2DRectangle&> m_relay{
        this, &CPushableImageWidgetGraphics::OnInvalidated};
};

} // namespace Vesk::DataModel::GUIWidgets
