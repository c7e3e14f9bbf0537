#pragma once

#include <vector>

#include "audio/pluginhost/vst3/TVST3Object.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/ITimerProvider.h"
#include "platform/vst3/Vst3View.h"

namespace Vesk::Audio::VST3Host {

// What the frame reports to its editor.
class IVST3FrameOwner {
public:
    // Main thread.
    virtual Steinberg::tresult OnResizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) = 0;
    virtual ~IVST3FrameOwner() = default;
};

// The frame a hosted editor lives in: it takes the editor's resize requests and offers the Linux
// run loop, whose timers and file descriptors run on the host's main loop (descriptors are polled
// by a short timer). Main thread only; after Detach every call is refused.
class CVST3PlugFrame : public TVST3Object<Steinberg::IPlugFrame, Steinberg::Linux::IRunLoop> {
public:
    // How often registered descriptors are polled.
    static constexpr int kPollMs = 10;
    // The most timers and descriptors one editor may register.
    static constexpr size_t kMaxHandlers = 256;

    CVST3PlugFrame(IVST3FrameOwner* owner, System::ITimerProvider* mainLoop) : m_owner(owner), m_mainLoop(mainLoop) {}
    // Removes every timer and descriptor and forgets the owner.
    void Detach();

    Steinberg::tresult resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;
    Steinberg::tresult registerEventHandler(Steinberg::Linux::IEventHandler* handler,
                                            Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult unregisterEventHandler(Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult registerTimer(Steinberg::Linux::ITimerHandler* handler,
                                     Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult unregisterTimer(Steinberg::Linux::ITimerHandler* handler) override;

private:
    ~CVST3PlugFrame() override { Detach(); }

    struct TimerCommand : Core::ICommand {
        explicit TimerCommand(Steinberg::Linux::ITimerHandler* handler) : handler(handler) {}
        void Execute() override { handler->onTimer(); }
        Steinberg::Linux::ITimerHandler* handler;
    };
    struct Watch {
        Steinberg::Linux::IEventHandler* handler;
        Steinberg::Linux::FileDescriptor fd;
    };
    void PollDescriptors();

    IVST3FrameOwner* m_owner;
    System::ITimerProvider* m_mainLoop;
    std::vector<std::pair<Steinberg::Linux::ITimerHandler*, TimerCommand*>> m_timers;
    std::vector<Watch> m_watches;
    Core::TCommand<CVST3PlugFrame> m_pollCommand{this, &CVST3PlugFrame::PollDescriptors};
    bool m_polling = false;
};

} // namespace Vesk::Audio::VST3Host
