#pragma once

#include <cstdint>

#include "audio/plugin/PluginIdentifiers.h"
#include "platform/vst2/Vst2Interface.h"

namespace Vesk::Audio::VSTHost {

// The private channel to Lumbra's own VST 2 plug-ins: the canDo answer to "hasTarnwickExtensions",
// the index of every effVendorSpecific call on it and the answer of a call that succeeded.
constexpr int32_t kTarnwickExtensionsId = Plugin::Identifiers::kExtensionsId;
static_assert(kTarnwickExtensionsId == Platform::Vst2::FourCharCode('T', 'w', 'k', 'X'));

enum : int32_t {
    kExtensionGetLevel = 0,
    kExtensionSetHostLevel = 1,
    kExtensionBeginStateChange = 2,
    kExtensionEndStateChange = 3,
    kExtensionSetZoom = 4,
    kExtensionGetBypass = 5,
};

// One command with its payload; true when the plug-in answered it.
inline bool SendExtension(Platform::Vst2::AEffect* effect, int32_t command, void* payload, int32_t size)
{
    int32_t count = size;
    return effect->dispatcher(effect, Platform::Vst2::effVendorSpecific, kTarnwickExtensionsId,
                              reinterpret_cast<Platform::Vst2::VstIntPtr>(&count), payload,
                              static_cast<float>(command)) == kTarnwickExtensionsId;
}

} // namespace Vesk::Audio::VSTHost
