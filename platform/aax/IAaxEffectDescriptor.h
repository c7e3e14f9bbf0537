#pragma once

#include "platform/aax/IAaxComponentDescriptor.h"

namespace Vesk::Platform::Aax {

// The creation procedure of an effect's parameters object or GUI object.
using CreateProc = void* (*)();

// One effect of a plug-in: names, category, creation procedures, properties, resources and its
// components. The descriptor owns the component descriptors and property maps it hands out.
// Main thread.
class IAaxEffectDescriptor {
public:
    virtual Result AddName(const char* name) = 0;
    virtual Result AddCategory(uint32_t bits) = 0;
    virtual Result AddProcPtr(CreateProc proc, ProcKind kind) = 0;
    // Null when none can be made.
    virtual IAaxPropertyMap* NewPropertyMap() = 0;
    virtual Result SetProperties(IAaxPropertyMap* properties) = 0;
    virtual Result AddResourceInfo(int32_t type, const char* path) = 0;
    // Null when none can be made.
    virtual IAaxComponentDescriptor* NewComponentDescriptor() = 0;
    virtual Result AddComponent(IAaxComponentDescriptor* component) = 0;
    virtual ~IAaxEffectDescriptor() = default;
};

} // namespace Vesk::Platform::Aax
