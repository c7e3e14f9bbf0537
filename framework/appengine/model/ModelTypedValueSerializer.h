#pragma once
// The value serializers of curves, surfaces and custom properties, whose values are objects of
// registered classes: ModelTypedValueSerializer writes the current value as a typed record
// ("isNull", "type" and the content under its type); ModelTypedValueDeSerializer also reads one
// back, into the current value's type or into a new object of the stored type.
// Called on the capture's thread.

#include <memory>
#include <type_traits>

#include "framework/core/core/TIConnect.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/serialization/CTypeDeSerializerTester.h"
#include "framework/core/serialization/CTypeSerializer.h"
#include "framework/core/serialization/IValueSerializable.h"
#include "framework/core/serialization/TRuntimeDeSerializer.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/TCaptureObjectKind.h"
#include "framework/datamodel/objects/MetadataReaders.h"

namespace Vesk::AppEngine {

// T is the capture's value type (const Math::IFunction&, const Math::IBinaryFunction&,
// const IDynamicPropertyValue&); Info the kind's information record.
template <class T, class Info>
class ModelTypedValueSerializer : public virtual Serialization::IValueSerialize {
public:
    using Value = std::remove_cvref_t<T>;

    // The capture is not owned and must outlive the serializer.
    explicit ModelTypedValueSerializer(const DataModel::TIConstCaptureObject<T, Info>& capture) : m_constCapture(&capture) {}

    bool Serialize(Serialization::IWriteDataHolder& holder) const override
    {
        const Value& value = m_constCapture->GetValue();
        return holder.WriteObject(Serialization::CTypeSerializer(&value));
    }

private:
    const DataModel::TIConstCaptureObject<T, Info>* m_constCapture;
};

template <class T, class Info>
class ModelTypedValueDeSerializer : public ModelTypedValueSerializer<T, Info>, public virtual Serialization::IValueSerializable {
public:
    using Value = std::remove_cvref_t<T>;
    using CPostCreate = Core::TIArgCommand<Value*>;
    using CConnect = Core::TIConnect<const Info>;

    // The capture is not owned. postCreate (owned, may be null) prepares every value created
    // while reading; connect is its face bound to the capture's record before each read (not
    // owned; null when there is no command).
    ModelTypedValueDeSerializer(DataModel::TICaptureObject<T, Info>& capture, CPostCreate* postCreate = nullptr,
                                CConnect* connect = nullptr)
        : ModelTypedValueSerializer<T, Info>(capture), m_capture(&capture), m_postCreate(postCreate), m_connect(connect)
    {
    }
    ~ModelTypedValueDeSerializer() override = default;
    ModelTypedValueDeSerializer(const ModelTypedValueDeSerializer&) = delete;
    ModelTypedValueDeSerializer& operator=(const ModelTypedValueDeSerializer&) = delete;

    // Sets the value read: a stored object of the current value's type is read into a copy of it
    // when the stream is a partial difference without "type" or the record is a reference, any
    // other stored type into a new object of that type. When nothing could be read: a full stream
    // resets the capture to its default and gives false; a partial one leaves it and gives true.
    bool DeSerialize(const Serialization::IReadDataHolder& holder) override
    {
        std::unique_ptr<Value> start(ChooseStartValue(holder));
        Value* const startValue = start.get();
        Value* value = startValue;
        if (m_postCreate && m_connect)
            m_connect->Connect(m_capture->GetInfo());
        Serialization::TRuntimeDeSerializer<Value> reader(&value, m_postCreate.get());
        const bool read = holder.ReadObject(reader);
        if (value != startValue)
            start.reset(value); // a new object of the stored type replaces the start value
        if (read && value != nullptr) {
            OnValueLoaded(value);
            m_capture->SetValue(*value);
        } else if (!holder.IsIncremental()) {
            m_capture->SetValue(DataModel::TCaptureObjectKind<Info>::Default(m_capture->GetInfo()));
        }
        return read || holder.IsIncremental();
    }

protected:
    // Called with the value about to be set, read from a stream. Nothing here.
    virtual void OnValueLoaded(Value* value) { (void)value; }

    DataModel::TICaptureObject<T, Info>& GetCapture() const { return *m_capture; }

private:
    // A copy of the current value when the stored object changes only part of it (a partial
    // difference without "type") or the record is a reference; otherwise none.
    Value* ChooseStartValue(const Serialization::IReadDataHolder& holder) const
    {
        Serialization::CTypeDeSerializerTester tester;
        (void)holder.ReadObject(tester);
        const bool partialDifference = tester.WasFound() && tester.IsIncremental() && !tester.HasType();
        if (partialDifference || DataModel::Objects::IsReference(m_capture->GetObjectInfo()))
            return m_capture->GetValue().Clone();
        return nullptr;
    }

    DataModel::TICaptureObject<T, Info>* m_capture;
    std::unique_ptr<CPostCreate> m_postCreate;
    CConnect* m_connect;
};

using CCurveValueSerializer = ModelTypedValueSerializer<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
using CCurveValueDeSerializer = ModelTypedValueDeSerializer<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
using CSurfaceValueSerializer = ModelTypedValueSerializer<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;
using CSurfaceValueDeSerializer =
    ModelTypedValueDeSerializer<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;
using CCustomPropertyValueSerializer =
    ModelTypedValueSerializer<const DataModel::Objects::IDynamicPropertyValue&, DataModel::Objects::IConstCustomPropertyInfo>;
using CCustomPropertyValueDeSerializer =
    ModelTypedValueDeSerializer<const DataModel::Objects::IDynamicPropertyValue&, DataModel::Objects::IConstCustomPropertyInfo>;

} // namespace Vesk::AppEngine
