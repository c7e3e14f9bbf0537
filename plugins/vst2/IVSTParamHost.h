#pragma once

#include <cstdint>

namespace VeskExt::VSTPlugin {

// What a parameter adapter tells the host through its plug-in: automation and edit gestures, made
// at once when the host may be called from the calling thread, and otherwise left to a deferred
// flush that the plug-in's timer runs.
class IVSTParamHost {
public:
    // Any thread: whether the host may be called from this thread now.
    [[nodiscard]] virtual bool CanNotifyHostNow() = 0;
    // Any thread: whether the DSP's output parameter of this index (0 the first output) reaches
    // the host as automation (its MIDI controller setting says so).
    [[nodiscard]] virtual bool IsOutputAutomated(int32_t outputIndex) = 0;
    // Any thread: the adapters hold pending notifications; the next timer tick flushes them.
    virtual void RequestAdapterUpdate() = 0;
    // Host-safe thread (see CanNotifyHostNow): the host calls.
    virtual void AutomateToHost(int32_t index, float normalized) = 0;
    virtual void BeginEditToHost(int32_t index) = 0;
    virtual void EndEditToHost(int32_t index) = 0;

protected:
    ~IVSTParamHost() = default;
};

} // namespace VeskExt::VSTPlugin
