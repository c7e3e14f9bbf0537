#pragma once

#include <string>
#include <type_traits>

#include "audio/plugin/CCustomPropertyValuePostCreateCallback.h"
#include "audio/plugin/IndexedKey.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/serialization/CTypeDeSerializerTester.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/serialization/TRuntimeDeSerializer.h"
#include "framework/datamodel/CDataModelPersistencyPolicy.h"
#include "framework/datamodel/TCaptureObjectKind.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"
#include "framework/datamodel/objects/MetadataReaders.h"
#include "framework/datamodel/objects/ObjectPersistence.h"

namespace Vesk::Audio::Plugin {

// Reads an objects section ("obj0", "obj1" ...) into the existing input factories of one kind
// (curves, surfaces or custom properties); Value is the kind's interface. Each row is read as a
// typed record: into a copy of the current value when the stream is a partial update without a
// type or the object is a reference, otherwise into a new object of the stored type. A row
// missing from a complete stream goes back to its default, from a partial one keeps its value; a
// row whose record yields no object keeps its value too. Rows beyond the collection are never
// read. The reader of custom properties takes the post-create callback of the state change. The
// thread of the state change; lives for one call.
template <class Factories, class Value>
class TInputObjectsDeSerializer : public virtual Serialization::IDeSerialize {
public:
    explicit TInputObjectsDeSerializer(Factories& factories, CCustomPropertyValuePostCreateCallback* callback = nullptr)
        : m_factories(factories), m_callback(callback)
    {
    }

    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        int32_t storedCount = 0;
        const bool hasCount = stream.ReadInt("count", storedCount);
        for (int i = 0; i < m_factories.GetCount(); ++i)
            ReadRow(stream, i);
        return hasCount || stream.IsIncremental();
    }

private:
    static constexpr bool kIsProperty = std::is_same_v<Value, DataModel::Objects::IDynamicPropertyValue>;

    // Hands every object created during a read to the callback.
    class COnCreate : public Core::TIArgCommand<Value*> {
    public:
        explicit COnCreate(CCustomPropertyValuePostCreateCallback* callback) : m_callback(callback) {}
        void Execute(Value* value) override
        {
            if constexpr (kIsProperty) {
                if (m_callback != nullptr)
                    m_callback->Execute(value);
            }
        }

    private:
        CCustomPropertyValuePostCreateCallback* m_callback;
    };

    void ReadRow(const Serialization::IReadDataStream& stream, int row)
    {
        auto& factory = m_factories.GetFactory(row);
        const std::string key = IndexedKey("obj", row);
        const auto& info = factory.GetObjectInfo();
        if (!DataModel::Objects::ReadObjectMetadata(stream, key.c_str(), &info,
                                                    &DataModel::CDataModelPersistencyPolicy::GetInstance()))
            return;
        Serialization::CTypeDeSerializerTester tester;
        const bool found = stream.ReadObject(key.c_str(), tester);
        const bool partial = stream.IsIncremental();
        if (!found && partial)
            return;
        Value* copy = factory.CreateValue();
        Value* value = ReadValue(stream, key, row, copy, found, partial && !tester.HasType(), info);
        if (value == nullptr && !partial)
            value = MakeDefault(row);
        if (value != copy) {
            if constexpr (kIsProperty) {
                if (m_callback != nullptr)
                    m_callback->UnlockValueState(row);
            }
            delete copy;
        }
        if (value == nullptr)
            return;
        if constexpr (kIsProperty) {
            if (m_callback != nullptr)
                m_callback->OnValueCreated(row, value);
        }
        factory.AdoptValue(value);
    }

    Value* MakeDefault(int row)
    {
        const auto& info = m_factories.GetFactory(row).GetInfo();
        Value* value = DataModel::TCaptureObjectKind<std::remove_cvref_t<decltype(info)>>::Default(info).Clone();
        if constexpr (kIsProperty) {
            if (m_callback != nullptr) {
                m_callback->Connect(&info);
                m_callback->Execute(value);
            }
        }
        return value;
    }

    // The value the record gives (the copy or a new object), or null.
    Value* ReadValue(const Serialization::IReadDataStream& stream, const std::string& key, int row, Value* copy, bool found,
                     bool partialContent, const DataModel::IConstObjectInfo& info)
    {
        if (!found)
            return nullptr;
        Value* target = (partialContent || DataModel::Objects::IsReference(info)) ? copy : nullptr;
        if constexpr (kIsProperty) {
            if (m_callback != nullptr) {
                m_callback->Connect(&m_factories.GetFactory(row).GetInfo());
                m_callback->LockValueState(row, copy);
            }
        }
        COnCreate onCreate(m_callback);
        Serialization::TRuntimeDeSerializer<Value> reader(&target, &onCreate);
        if (!stream.ReadObject(key.c_str(), reader) && target != copy) {
            delete target;
            return nullptr;
        }
        return target;
    }

    Factories& m_factories;
    CCustomPropertyValuePostCreateCallback* m_callback;
};

} // namespace Vesk::Audio::Plugin
