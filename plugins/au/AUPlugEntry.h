#pragma once
// How a bundle's two exported entries reach the plug: the factory function of the current
// Audio Unit model, and the older component entry point. Both make a CAUPlug whatever component
// type the host asked for; the method table is chosen by the type. Neither lets an exception
// out: each becomes the call's result code (CAUError its code, std::bad_alloc -108, a thrown
// number its value, anything else -1).
#include <mutex>
#include <new>

#include "framework/core/core/TNeverDestroyed.h"
#include "framework/core/system/CAutoreleasePool.h"
#include "platform/audiounit/AUPlugInDispatch.h"
#include "platform/audiounit/AudioUnit.h"
#include "platform/audiounit/CAUError.h"
#include "plugins/au/CAUPlug.h"

namespace VeskExt::AUPlugin {

// The process-wide component-open lock: every object the older entry point makes is made under
// it; it is recursive, so that a constructor may come back into the entry point.
inline std::recursive_mutex& ComponentOpenLock()
{
    static Vesk::Core::TNeverDestroyed<std::recursive_mutex> lock;
    return *lock.Get();
}

template <const CAUProductEntry& (*Entry)()>
Vesk::Platform::AU::CAUBase* ConstructPlug(void* storage, Vesk::Platform::AU::AudioComponentInstance instance,
                                           const Vesk::Platform::AU::AudioComponentDescription& description)
{
    return ::new (storage) CAUPlug(instance, description, Entry());
}

// The factory function: a new instance record, or null for a null description.
template <const CAUProductEntry& (*Entry)()>
Vesk::Platform::AU::AudioComponentPlugInInterface*
CreatePlugInstance(const Vesk::Platform::AU::AudioComponentDescription* description) noexcept
{
    return Vesk::Platform::AU::CreatePlugInInstance(description, sizeof(CAUPlug), &ConstructPlug<Entry>);
}

// The older entry point (the bundle exports it as `CAUPlugEntry`): the open selector makes the
// plug of the instance in params[0] and keeps it as the instance's storage; close destroys it;
// every other selector goes to the plug.
template <const CAUProductEntry& (*Entry)()>
Vesk::Platform::AU::OSStatus ComponentEntry(Vesk::Platform::AU::ComponentParameters* params, CAUPlug* storage) noexcept
{
    namespace AU = Vesk::Platform::AU;
    Vesk::GUI::CAutoreleasePool::CScope pool;
    return AU::GuardedCall([&]() -> AU::OSStatus {
        if (params == nullptr)
            return AU::kAudio_ParamError;
        if (params->what == AU::kComponentOpenSelect) {
            std::lock_guard<std::recursive_mutex> guard(ComponentOpenLock());
            auto instance = reinterpret_cast<AU::ComponentInstance>(params->params[0]);
            AU::AudioComponentDescription description{};
            (void)AU::ComponentInstanceGetDescription(instance, &description);
            void* memory = ::operator new(sizeof(CAUPlug));
            CAUPlug* plug = nullptr;
            try {
                plug = ::new (memory) CAUPlug(instance, description, Entry());
                plug->PostConstructor();
            } catch (...) {
                if (plug != nullptr)
                    plug->~CAUPlug();
                ::operator delete(memory);
                throw;
            }
            AU::SetComponentInstanceStorage(instance, plug);
            return AU::noErr;
        }
        if (storage == nullptr)
            return AU::kAudio_ParamError;
        if (params->what == AU::kComponentCloseSelect) {
            delete storage;
            return AU::noErr;
        }
        return AU::DispatchComponentCall(*params, *storage);
    });
}

} // namespace VeskExt::AUPlugin
