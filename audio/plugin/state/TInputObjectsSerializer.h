#pragma once

#include <string>
#include <type_traits>

#include "framework/core/serialization/CTypeSerializer.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/datamodel/CDataModelPersistencyPolicy.h"
#include "framework/datamodel/objects/ObjectPersistence.h"

namespace Vesk::Audio::Plugin {

// Writes a collection of input factories (curves, surfaces or custom properties) as "count" and
// the objects "obj0", "obj1" ... as typed records, each preceded by its metadata ("objN.meta")
// when its record has some; the persistency policy decides which are written. A custom property
// equal to its default is left out where the policy allows. Main thread (takes copies of the
// values through the factories).
template <class Factories>
class TInputObjectsSerializer : public virtual Serialization::ISerialize {
public:
    explicit TInputObjectsSerializer(const Factories& factories) : m_factories(&factories) {}

    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        const int count = m_factories->GetCount();
        if (count < 1)
            return true;
        bool ok = stream.WriteInt("count", count);
        for (int i = 0; i < count; ++i)
            ok = WriteObject(stream, i) && ok;
        return ok;
    }

private:
    bool WriteObject(Serialization::IWriteDataStream& stream, int index) const
    {
        const auto& factory = m_factories->GetAt(index);
        const std::string name = "obj" + std::to_string(index);
        bool skipWhenDefault = false;
        if (!DataModel::Objects::WriteObjectMetadata(stream, name.c_str(), &factory.GetObjectInfo(),
                                                     &DataModel::CDataModelPersistencyPolicy::GetInstance(), &skipWhenDefault))
            return true;
        const auto* copy = factory.CreateValue();
        using Value = std::remove_cv_t<std::remove_pointer_t<decltype(copy)>>;
        if constexpr (std::is_base_of_v<DataModel::Objects::IDynamicPropertyValue, Value>) {
            if (skipWhenDefault && copy->Equals(factory.GetInfo().GetDefault())) {
                delete copy;
                return true;
            }
        }
        const Serialization::CTypeSerializer typed(copy);
        const bool written = stream.WriteObject(name.c_str(), typed);
        delete copy;
        return written;
    }

    const Factories* m_factories;
};

} // namespace Vesk::Audio::Plugin
