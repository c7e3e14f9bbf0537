/*
 * Answers the host's module entry calls: registration is forwarded to RegisterPlugin with the
 * module's product entry, and the others fill their out value directly.
 */
#include "plugins/aax/AAXEntries.h"

#include "plugins/aax/AAXPluginDescribe.h"
#include "plugins/aax/CAAXPluginParameters.h"

namespace VeskExt::AAXPlugin {

namespace Aax = Vesk::Platform::Aax;

Aax::Result ACFRegisterPlugin(Aax::IAaxCollection* collection, Aax::IAaxHostServices* services) noexcept
{
    if (collection == nullptr)
        return Aax::kErrorNullObject;
    try {
        // RegisterPlugin catches its own exceptions; this block also covers GetModuleProductEntry,
        // which runs before it. A null services pointer is passed on, as the describer tolerates
        // it.
        return RegisterPlugin(*collection, GetModuleProductEntry(), services);
    } catch (...) {
        return Aax::kErrorUnexpected;
    }
}

Aax::Result ACFRegisterComponent(void** out) noexcept
{
    if (out != nullptr)
        *out = nullptr;
    return Aax::kSuccess;
}

Aax::Result ACFGetClassFactory(void** out) noexcept
{
    if (out != nullptr)
        *out = nullptr;
    return Aax::kErrorUnsupported;
}

Aax::Result ACFGetSDKVersion(uint64_t* version) noexcept
{
    if (version == nullptr)
        return Aax::kErrorNullObject;
    *version = kSDKVersion;
    return Aax::kSuccess;
}

} // namespace VeskExt::AAXPlugin
