#pragma once

#include <cstring>

#include "audio/pluginhost/common/IAudioPluginPropertyValue.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/IObjectFactory.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"

namespace Vesk::Audio::PluginHost {

// The class-registry factory of a slot value class V (a CAudioPluginPropertyValue with its
// ClassId): new empty values under one interface id, the data model's or the slot value's
// (exact matches only).
template <class V>
class TSlotValueClassFactory : public Runtime::IObjectFactory {
public:
    explicit TSlotValueClassFactory(const char* interfaceId) : m_interfaceId(interfaceId) {}
    void* Create(const char* classId, const char* interfaceId) override
    {
        if (classId == nullptr || interfaceId == nullptr || std::strcmp(classId, V::ClassId) != 0 ||
            std::strcmp(interfaceId, m_interfaceId) != 0)
            return nullptr;
        auto* value = new V;
        if (std::strcmp(m_interfaceId, IAudioPluginPropertyValue::InterfaceId) == 0)
            return static_cast<IAudioPluginPropertyValue*>(value);
        return static_cast<DataModel::Objects::IDynamicPropertyValue*>(value);
    }

    // Registers V under both interface ids (set-up only); true when both were new.
    static bool RegisterBoth()
    {
        static TSlotValueClassFactory asValue(DataModel::Objects::IDynamicPropertyValue::InterfaceId);
        static TSlotValueClassFactory asSlotValue(IAudioPluginPropertyValue::InterfaceId);
        const bool first = Runtime::RegisterClass(V::ClassId, DataModel::Objects::IDynamicPropertyValue::InterfaceId, &asValue);
        const bool second = Runtime::RegisterClass(V::ClassId, IAudioPluginPropertyValue::InterfaceId, &asSlotValue);
        return first && second;
    }

private:
    const char* m_interfaceId;
};

} // namespace Vesk::Audio::PluginHost
