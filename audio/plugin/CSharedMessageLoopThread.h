#pragma once

#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/CMessageLoopThread.h"
#include "framework/core/system/TSingletonInstance.h"

namespace Vesk::Audio::Plugin {

class CAudioPluginInternalsBase;

// A hold on the one message-loop thread that every plug-in internals object of the process shares
// for its timers and models: the first hold creates the thread, the last release deletes it.
// Any thread but the loop's own.
using CSharedMessageLoopThread =
    Core::TSingletonInstance<System::CMessageLoopThread, CAudioPluginInternalsBase, System::CCriticalSection>;

} // namespace Vesk::Audio::Plugin
