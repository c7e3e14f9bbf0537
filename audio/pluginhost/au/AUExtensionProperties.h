#pragma once
// The private property extension between Lumbra's Audio Unit host and the
// maker's own units: a handshake property that answers its own id, then a run
// of consecutive properties (global scope, element 0). Our Audio Unit
// deliverable answers the same numbers.
#include <cstdint>

#include "audio/plugin/PluginIdentifiers.h"

namespace Vesk::Audio::AUHost {

constexpr uint32_t kTarnwickAUExtensionsProperty = Plugin::Identifiers::kAUExtensionsProperty;
constexpr uint32_t kTarnwickAUExtensionBase = Plugin::Identifiers::kAUExtensionBase;

// Offsets from kTarnwickAUExtensionBase.
enum : uint32_t {
    kAUExtensionVersion = 0,     // 32-bit signed, read: the unit's version
    kAUExtensionHostVersion = 1, // 32-bit, written: the host's version
    kAUExtensionBeginChange = 2, // 8-bit counter, written
    kAUExtensionEndChange = 3,   // 8-bit counter, written
    kAUExtensionZoom = 4,        // 64-bit float, written
    kAUExtensionBypass = 5,      // 32-bit, read: 1 while bypassed
};

// The version this host announces.
constexpr int32_t kAUHostExtensionVersion = 1;

} // namespace Vesk::Audio::AUHost
