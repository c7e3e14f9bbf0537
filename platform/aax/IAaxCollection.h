#pragma once

#include "platform/aax/IAaxDescriptionHost.h"
#include "platform/aax/IAaxEffectDescriptor.h"

namespace Vesk::Platform::Aax {

// What a plug-in registers: its effects, maker and package. The collection owns the effect
// descriptors it hands out. Main thread.
class IAaxCollection {
public:
    // Null when the host gives none.
    virtual IAaxDescriptionHost* GetDescriptionHost() = 0;
    // Null when none can be made.
    virtual IAaxEffectDescriptor* NewDescriptor() = 0;
    virtual Result AddEffect(const char* effectId, IAaxEffectDescriptor* effect) = 0;
    virtual Result SetManufacturerName(const char* name) = 0;
    virtual Result AddPackageName(const char* name) = 0;
    virtual Result SetPackageVersion(uint32_t version) = 0;
    virtual ~IAaxCollection() = default;
};

} // namespace Vesk::Platform::Aax
