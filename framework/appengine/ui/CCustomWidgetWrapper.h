#pragma once
// The light widget around a custom widget: draws through the widget's renderer, hands it mouse and
// keyboard input, and lets it ask for redraws and report a new preferred size. The wrapper owns the
// custom widget. Main thread.
#include "framework/appengine/ui/CustomWidgetTargets.h"
#include "framework/appengine/ui/IAppGuiNotifier.h"
#include "framework/core/core/IDisconnect.h"
#include "framework/gui/light/CLightWidget.h"

#include <memory>

namespace Vesk::AppEngine {

class CCustomWidgetWrapper : public GUI::CLightWidget, public IAppGuiNotifier, public virtual Core::IDisconnect {
public:
    // Takes the widget (may be null: the wrapper then draws nothing and passes input on).
    explicit CCustomWidgetWrapper(ICustomWidget* widget);
    ~CCustomWidgetWrapper() override;
    CCustomWidgetWrapper(const CCustomWidgetWrapper&) = delete;
    CCustomWidgetWrapper& operator=(const CCustomWidgetWrapper&) = delete;

    Graphics::I2DGraphics& GetGraphics() override { return m_graphics; }
    GUI::IKeyboardTarget& GetKeyboardHandler() override { return m_keyboard; }
    GUI::IMouseTarget& GetMouseHandler() override { return m_mouse; }

    // The custom widget's Disconnect.
    void Disconnect() override;
    void Invalidate(int x, int y, int width, int height) override;
    // The renderer's preferred size, its -1 parts replaced by the current size.
    void NotifySizeChanged() override;

    [[nodiscard]] ICustomWidget* GetCustomWidget() const { return m_widget.get(); }
    [[nodiscard]] CCustomWidgetGraphics& GetCustomGraphics() { return m_graphics; }

private:
    std::unique_ptr<ICustomWidget> m_widget;
    CCustomWidgetGraphics m_graphics;
    CCustomWidgetMouseHandler m_mouse;
    CCustomWidgetKeyboardHandler m_keyboard;
};

} // namespace Vesk::AppEngine
