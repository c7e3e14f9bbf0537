#pragma once
// A widget made over a foreign native view (one no framework widget drew): it answers the view's
// state but never owns, paints or destroys the view. Main thread. No exit list of live adapters
// (`CGuardedObjectList` of the product's design) is kept: each owner destroys its adapter, which
// detaches the view.
#include "framework/gui/CWidgetRoot.h"
#include "framework/gui/IObjectAdapter.h"
#include "framework/gui/native/COSXThreadInvoker.h"
#include "framework/gui/native/COSXTimerProvider.h"

namespace Vesk::GUI {

class CWidgetAdapter : public CWidgetRoot, virtual IObjectAdapter {
public:
    explicit CWidgetAdapter(Native::CNativeView* view);
    ~CWidgetAdapter() override;

    void Detach() override;
    [[nodiscard]] bool HasMouseCapture() const override { return false; }
    bool RegisterDragSource(IDragDropSource*) override { return false; }
    bool UnregisterDragSource(IDragDropSource*) override { return false; }
    bool RegisterDropTarget(IDragDropTarget*) override { return false; }
    bool UnregisterDropTarget(IDragDropTarget*) override { return false; }
    void InvalidateRect(const Core::C2DRectangle& rect) override;
    void UpdateNow() override {}
    System::ITimerProvider& GetTimerProvider() override { return m_timers; }
    System::IThreadInvoker& GetThreadInvoker() override { return m_invoker; }
    [[nodiscard]] bool IsFocusable() const override;
    void SetFocusable(bool focusable) override;
    void SetBufferingMode(int) override {}
    void SetRefreshOnInvalidate(bool) override {}
    Graphics::I2DDrawer& GetRecursiveDrawer() override;
    void DefaultProc(INativeEvent&) override {}
    void Destroy() override { Detach(); }

private:
    // Draws nothing: a foreign view paints itself.
    class CNoDrawer : public Graphics::I2DDrawer {
    public:
        void Draw(Graphics::IDrawSurface&) override {}
        bool HitTest(const Core::C2DPoint&) override { return false; }
        bool SetOpacity(double) override { return false; }
    };

    CNoDrawer m_noDrawer;
    COSXThreadInvoker m_invoker;
    COSXTimerProvider m_timers;
};

} // namespace Vesk::GUI
