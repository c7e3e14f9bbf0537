#pragma once
// A widget whose content a host supplies, made by the host's factory from a skin element's
// attributes and wrapped by the skin into a light widget (CCustomWidgetWrapper). Main thread.
#include "framework/appengine/ui/IAppGuiConnect.h"
#include "framework/appengine/ui/ICustomNative2DRenderer.h"
#include "framework/appengine/ui/ICustomWidgetKeyboardHandler.h"
#include "framework/appengine/ui/ICustomWidgetMouseHandler.h"
#include "framework/core/core/IMessageLog.h"

namespace Vesk::AppEngine {

class ICustomWidget {
public:
    // Answers the previous log.
    virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
    // Finds the skin's objects it needs; false fails the skin's link step.
    virtual bool Connect(IAppGuiConnect& connect) = 0;
    virtual void Disconnect() = 0;
    // Each may be null; they live as long as the widget.
    [[nodiscard]] virtual ICustomNative2DRenderer* GetNativeRenderer() = 0;
    [[nodiscard]] virtual ICustomWidgetKeyboardHandler* GetKeyboardHandler() = 0;
    [[nodiscard]] virtual ICustomWidgetMouseHandler* GetMouseHandler() = 0;
    virtual ~ICustomWidget() = default;
};

} // namespace Vesk::AppEngine
