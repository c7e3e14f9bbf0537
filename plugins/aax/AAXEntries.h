#pragma once

// The entry points a host calls on the plug-in module, as functions of the adapter (no loadable
// module is built here; a module would export them under these names). None lets an exception
// out.

#include <cstdint>

#include "platform/aax/IAaxCollection.h"
#include "platform/aax/IAaxHostServices.h"

namespace VeskExt::AAXPlugin {

// The interface version the adapter is written against: 2.8, revision 20208001.
inline constexpr uint64_t kSDKVersion = 0x0000020801345981ull;

// Registers the module's product (GetModuleProductEntry) in the host's collection.
[[nodiscard]] Vesk::Platform::Aax::Result ACFRegisterPlugin(Vesk::Platform::Aax::IAaxCollection* collection,
                                                            Vesk::Platform::Aax::IAaxHostServices* services) noexcept;
// No components of their own: the out value is null.
[[nodiscard]] Vesk::Platform::Aax::Result ACFRegisterComponent(void** out) noexcept;
// No class factory: the out value is null.
[[nodiscard]] Vesk::Platform::Aax::Result ACFGetClassFactory(void** out) noexcept;
[[nodiscard]] Vesk::Platform::Aax::Result ACFGetSDKVersion(uint64_t* version) noexcept;

} // namespace VeskExt::AAXPlugin
