#pragma once
// The view class of framework widgets: its paint, frame and responder messages go to the widget
// (none once the widget let it go). Main thread.
#include "framework/gui/native/CNativeView.h"

namespace Vesk::GUI {

class CWidgetBase;

class CWidgetView : public Native::CNativeView {
public:
    explicit CWidgetView(CWidgetBase* widget) : m_widget(widget) {}
    void ForgetWidget() { m_widget = nullptr; }
    void DrawRect(const Native::ViewDrawContext& context) override;
    void FrameDidChange() override;
    bool AcceptsFirstResponder() override;
    bool BecomeFirstResponder() override;
    bool ResignFirstResponder() override;
    CNativeView* HitTest(double x, double y) override;
    bool HandleEvent(Native::NativeEvent& event) override;
    bool PerformClick() override;
    void HandleTrackingEvent(Native::NativeEvent& event) override;
    [[nodiscard]] bool WantsTracking() const override { return m_widget != nullptr; }
    // Drags over the view go to the widget's drag-and-drop bridge (none without a widget).
    uint64_t DraggingEntered(const Native::NativeDraggingInfo& info) override;
    uint64_t DraggingUpdated(const Native::NativeDraggingInfo& info) override;
    void DraggingExited() override;
    bool PrepareForDragOperation(const Native::NativeDraggingInfo& info) override;
    bool PerformDragOperation(const Native::NativeDraggingInfo& info) override;
    // The plain view's answer: up the responder chain.
    bool PassOn(Native::NativeEvent& event) { return CNativeView::HandleEvent(event); }
    // The plain view's hit test: the deepest shown view under the point.
    [[nodiscard]] CNativeView* PlainHitTest(double x, double y) { return CNativeView::HitTest(x, y); }

private:
    CWidgetBase* m_widget;
};

} // namespace Vesk::GUI
