#pragma once

#include "framework/core/system/IThreadInvoker.h"
#include "framework/core/system/ITimerProvider.h"
#include "framework/datamodel/IHostClock.h"

namespace Vesk::Audio::Plugin {

// Where the internals run their timed and posted work. A null entry takes the process default:
// the message-loop thread shared by every internals object (timers and models), no main-thread
// invoker (the GUI tick does the main-thread work), the platform's host clock.
struct CAudioPluginInternalsServices {
    System::ITimerProvider* timers = nullptr;
    System::IThreadInvoker* modelThread = nullptr;
    System::IThreadInvoker* mainThread = nullptr;
    const DataModel::IHostClock* clock = nullptr;
};

} // namespace Vesk::Audio::Plugin
