#pragma once

#include "framework/graphics/SkinFileAccess.h"

namespace Vesk::Runtime {
class IDynamicObject;
}
namespace Vesk::System {
class IThreadInvoker;
class ITimerProvider;
} // namespace Vesk::System

namespace Vesk::AppEngine {

// The narrow view of a skin model that custom actions and custom widgets get: objects by
// identifier, the model's thread invoker and timer provider, and the rule for the files the
// skin's actions use. Used on the model's thread.
class IAppModelConnect {
public:
    // The object registered under the identifier, or null.
    virtual Runtime::IDynamicObject* GetObject(const char* identifier) = 0;
    virtual System::IThreadInvoker* GetThreadInvoker() = 0;
    virtual System::ITimerProvider* GetTimerProvider() = 0;
    // The skin's file rule; a view of no skin model answers the rule of a skin without trust.
    virtual Graphics::CSkinFileAccess GetFileAccess() { return {}; }
    virtual ~IAppModelConnect() = default;
};

} // namespace Vesk::AppEngine
