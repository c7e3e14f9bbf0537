#pragma once

#include "framework/core/runtime/IDynamicObject.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/core/system/ITimerProvider.h"

namespace Vesk::AppEngine {

// The narrow view of a skin model that custom actions and custom widgets connect to: objects by
// identifier, and the model's thread invoker and timer provider. The same code connects twice:
// in the pre-parse pass to a recording view that answers no objects and only notes what was asked
// for, and during linking to the real one. Main thread (the thread that builds the skin).
class IAppModelConnect {
public:
    // The object published under the identifier, or null (always null in the pre-parse pass).
    virtual Runtime::IDynamicObject* GetObject(const char* id) = 0;
    virtual System::IThreadInvoker* GetThreadInvoker() = 0;
    virtual System::ITimerProvider* GetTimerProvider() = 0;
    virtual ~IAppModelConnect() = default;
};

} // namespace Vesk::AppEngine
