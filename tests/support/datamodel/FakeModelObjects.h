/*
 * Wraps a parameter, a string or a group in a dynamic object whose interfaces are looked up by
 * face id. MakeModelObject and MakeGroupObject register the wrapped object's interfaces through
 * AddFace, which only borrows, and add a heap-allocated serializer that several faces share but at
 * most one entry owns. Saving runs through the serializer's Serialize into a data holder. Loading
 * runs through DeSerialize, which sets the wrapped value or, for a group, passes the holder to the
 * content deserializer. The wrapped object, and a group's policy, must outlive the dynamic object.
 */
#pragma once
// Dynamic objects over model objects, with the faces the skin model gives its objects (kind
// interfaces, capture, events, record and value serializers), for tests of code that saves,
// loads, resets or follows objects by face. The dynamic object does not own the model object.

#include <memory>
#include <type_traits>

#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/runtime/CDynamicObject.h"
#include "framework/core/serialization/CEmptyDataObject.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IValueSerializable.h"
#include "framework/datamodel/CObjectsGroup.h"
#include "framework/datamodel/CObjectsGroupContentDeSerializer.h"
#include "framework/datamodel/CObjectsGroupContentSerializer.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/PersistenceFaceIds.h"

namespace Vesk::TestSupport {

// A parameter as one double, a string as one text. An absent value takes the record's default
// unless the store is incremental, and reads as a failure.
template <class Writable>
class TFakeValueSerializer : public virtual Serialization::IValueSerializable {
public:
    explicit TFakeValueSerializer(Writable& object) : m_object(object) {}
    bool Serialize(Serialization::IWriteDataHolder& holder) const override
    {
        // Counted before failWrites is looked at, so a refused write still shows in serializeCount
        // while the holder stays untouched.
        ++serializeCount;
        if (failWrites)
            return false;
        if constexpr (std::is_same_v<Writable, DataModel::ICaptureParam>)
            return holder.WriteDouble(m_object.GetValue());
        else
            return holder.WriteString(m_object.GetValue());
    }
    // Returns true only when a value was read. With a default of 0.5 and no stored value, a full
    // load sets 0.5 and an incremental load keeps the current value; both return false, so the
    // result alone does not tell whether the object changed.
    bool DeSerialize(const Serialization::IReadDataHolder& holder) override
    {
        ++deserializeCount;
        if constexpr (std::is_same_v<Writable, DataModel::ICaptureParam>) {
            double value = 0.0;
            if (holder.ReadDouble(value)) {
                m_object.SetValue(value);
                return true;
            }
        } else {
            char* text = nullptr;
            if (holder.ReadString(text)) {
                // ReadString hands over an array that the caller must free; the owner keeps it
                // alive across SetValue and releases it on return.
                std::unique_ptr<char[]> owned(text);
                m_object.SetValue(text);
                return true;
            }
        }
        if (!holder.IsIncremental())
            m_object.SetValue(m_object.GetInfo().GetDefault());
        return false;
    }
    mutable int serializeCount = 0;
    int deserializeCount = 0;
    bool failWrites = false;

private:
    Writable& m_object;
};

// T is named at each call instead of being deduced, so the pointer is converted to exactly the
// interface the id stands for. FindModelObject casts the untyped result of GetMember straight back
// to that interface, and a pointer to another base could then be off.
template <class T>
void AddFace(Runtime::CDynamicObject& object, T* face, const char* id)
{
    // False leaves ownership with the caller: destroying the dynamic object does not delete the
    // face.
    object.AddMember(new Core::TOwnership<T>(face, false), id);
}

// writable: with the writable faces (ICapture..., ICapture, the deserializer); serializer: with
// the value serializer at all (an object without one cannot be written).
template <class Writable, class Const>
std::unique_ptr<Runtime::CDynamicObject> MakeModelObject(Writable& model, bool writable = true, bool serializer = true,
                                                         TFakeValueSerializer<Writable>** faceOut = nullptr)
{
    auto object = std::make_unique<Runtime::CDynamicObject>();
    AddFace<Const>(*object, &model, Runtime::TTypeInfo<Const>::Id());
    AddFace<Core::IValueChangedEventProvider>(*object, &model, DataModel::kValueChangedEventProviderId);
    AddFace<Core::IConstCapture>(*object, &model, DataModel::kConstCaptureId);
    // GetObjectInfo returns a const reference while AddFace takes a plain pointer, hence the cast;
    // the interface itself is the read-only one.
    AddFace<DataModel::IConstObjectInfo>(*object, const_cast<DataModel::IConstObjectInfo*>(&model.GetObjectInfo()),
                                         DataModel::kConstObjectInfoId);
    auto* face = new TFakeValueSerializer<Writable>(model);
    // Gives a test access to the counters and failWrites. The pointer is borrowed: use it only
    // with serializer or writable set, and only while the dynamic object lives.
    if (faceOut != nullptr)
        *faceOut = face;
    // Exactly one entry may own the serializer, or it would be deleted twice or leak. With
    // serializer set this entry owns it and the later faces borrow; with only writable set the
    // IValueDeSerialize entry owns it instead.
    if (serializer)
        object->AddMember(new Core::TOwnership<Serialization::IValueSerialize>(face, true),
                          DataModel::Objects::kValueSerializeId);
    if (writable) {
        AddFace<Writable>(*object, &model, Runtime::TTypeInfo<Writable>::Id());
        AddFace<Core::ICapture>(*object, &model, DataModel::Objects::kCaptureId);
        AddFace<Serialization::IValueSerializable>(*object, face, DataModel::Objects::kValueSerializableId);
        if (serializer)
            AddFace<Serialization::IValueDeSerialize>(*object, face, DataModel::Objects::kValueDeSerializeId);
        else
            object->AddMember(new Core::TOwnership<Serialization::IValueDeSerialize>(face, true),
                              DataModel::Objects::kValueDeSerializeId);
    }
    // With both flags off no entry has taken the serializer, so it is freed here.
    if (!serializer && !writable)
        delete face;
    return object;
}

// The read-only interface appears in no argument of MakeModelObject and cannot be deduced, so both
// template arguments are spelled out.
inline std::unique_ptr<Runtime::CDynamicObject> MakeParamObject(DataModel::ICaptureParam& param, bool writable = true,
                                                                bool serializer = true)
{
    return MakeModelObject<DataModel::ICaptureParam, DataModel::IConstCaptureParam>(param, writable, serializer);
}

inline std::unique_ptr<Runtime::CDynamicObject> MakeStringObject(DataModel::ICaptureString& string, bool writable = true)
{
    return MakeModelObject<DataModel::ICaptureString, DataModel::IConstCaptureString>(string, writable);
}

// A group as one nested object of its content; an absent object runs the content over an empty
// store so that every member meets its absent value.
class CFakeGroupValueSerializer : public virtual Serialization::IValueSerializable {
public:
    CFakeGroupValueSerializer(DataModel::IObjectsGroup& group, const DataModel::IDataModelPersistencyPolicy* policy)
        : m_group(group), m_policy(policy)
    {
    }
    bool Serialize(Serialization::IWriteDataHolder& holder) const override
    {
        return holder.WriteObject(DataModel::CObjectsGroupContentSerializer(m_group, m_policy));
    }
    bool DeSerialize(const Serialization::IReadDataHolder& holder) override
    {
        DataModel::CObjectsGroupContentDeSerializer content(m_group, m_policy);
        // The result counts only if the content was really run, which m_read tells. A group that
        // was found but read badly therefore reports its own result and is not run a second time
        // over the empty store.
        const bool result = holder.ReadObject(content);
        if (content.m_read)
            return result;
        // The empty store takes over the holder's incremental flag and context, so members treat
        // the missing group as they would a missing value of their own: a full load resets a
        // TFakeValueSerializer member to its default, an incremental one leaves it alone.
        Serialization::CEmptyDataObject empty(holder.IsIncremental(), holder.GetContext());
        content.DeSerialize(empty);
        return false;
    }

private:
    DataModel::IObjectsGroup& m_group;
    const DataModel::IDataModelPersistencyPolicy* m_policy;
};

// Takes the concrete group, not IObjectsGroup, because the info face comes from GetInfoRecord. A
// group has no read-only variant here: the writable faces are always added.
inline std::unique_ptr<Runtime::CDynamicObject> MakeGroupObject(DataModel::CObjectsGroup& group,
                                                                const DataModel::IDataModelPersistencyPolicy* policy)
{
    auto object = std::make_unique<Runtime::CDynamicObject>();
    AddFace<DataModel::IConstObjectsGroup>(*object, &group, Runtime::TTypeInfo<DataModel::IConstObjectsGroup>::Id());
    AddFace<DataModel::IObjectsGroup>(*object, &group, Runtime::TTypeInfo<DataModel::IObjectsGroup>::Id());
    AddFace<Core::IValueChangedEventProvider>(*object, &group, DataModel::kValueChangedEventProviderId);
    AddFace<Core::IConstCapture>(*object, &group, DataModel::kConstCaptureId);
    AddFace<Core::ICapture>(*object, &group, DataModel::Objects::kCaptureId);
    AddFace<DataModel::IConstObjectInfo>(*object, &group.GetInfoRecord(), DataModel::kConstObjectInfoId);
    // Same ownership rule as in MakeModelObject: the IValueSerialize entry deletes the serializer,
    // the two entries after it borrow.
    auto* face = new CFakeGroupValueSerializer(group, policy);
    object->AddMember(new Core::TOwnership<Serialization::IValueSerialize>(face, true), DataModel::Objects::kValueSerializeId);
    AddFace<Serialization::IValueSerializable>(*object, face, DataModel::Objects::kValueSerializableId);
    AddFace<Serialization::IValueDeSerialize>(*object, face, DataModel::Objects::kValueDeSerializeId);
    return object;
}

// The stream context of one applicative context ("Undo", "Preset", ...).
inline Containers::CNamedAttributes ApplicativeContext(const char* name)
{
    Containers::CNamedAttributes attributes;
    attributes.SetValue("ApplicativeContext", name);
    return attributes;
}

} // namespace Vesk::TestSupport
