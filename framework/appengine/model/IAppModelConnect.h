#pragma once

namespace Vesk::Runtime {
class IDynamicObject;
}
namespace Vesk::System {
class IThreadInvoker;
class ITimerProvider;
} // namespace Vesk::System

namespace Vesk::AppEngine {

// The narrow view of a skin model that custom actions and custom widgets get: objects by
// identifier, and the model's thread invoker and timer provider. Used on the model's thread.
class IAppModelConnect {
public:
    // The object registered under the identifier, or null.
    virtual Runtime::IDynamicObject* GetObject(const char* identifier) = 0;
    virtual System::IThreadInvoker* GetThreadInvoker() = 0;
    virtual System::ITimerProvider* GetTimerProvider() = 0;
    virtual ~IAppModelConnect() = default;
};

} // namespace Vesk::AppEngine
