#pragma once

#include "audio/plugin/ICustomPluginGUI.h"

namespace Vesk::Audio::Plugin {

// The editor a host opens in its own window for a plug-in. Main thread only.
class IPluginEditor {
public:
    // Main thread.
    [[nodiscard]] virtual ICustomPluginGUI::CSize GetSize() const = 0;
    // Fired when the size changes. Main thread.
    virtual Core::IEventProvider& GetSizeEvents() = 0;
    // Opens the editor inside the parent native view; false when it could not. Main thread.
    [[nodiscard]] virtual bool Open(void* parentView) = 0;
    // Main thread.
    virtual void Close() = 0;
    // Main thread.
    virtual void SetZoom(double factor) = 0;
    // Called regularly by hosts that give the editor time. Main thread.
    virtual void Idle() = 0;
    // Whether Idle does anything: a window of ours gives idle time only to an editor that uses
    // it, and otherwise keeps no timer for it. Main thread.
    [[nodiscard]] virtual bool WantsIdle() const = 0;
    virtual ~IPluginEditor() = default;
};

} // namespace Vesk::Audio::Plugin
