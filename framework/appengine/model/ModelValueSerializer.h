#pragma once
// The value serializers of parameters and strings: ModelValueSerializer writes the current value
// of a read-only capture as one double (parameter) or one text (string); ModelValueDeSerializer
// does the same through a writable capture and reads a value back.
// Called on the capture's thread.

#include <memory>
#include <type_traits>

#include "framework/core/serialization/IValueSerializable.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/TCaptureObjectKind.h"

namespace Vesk::AppEngine {

// T is double (parameters) or const char* (strings); Info the kind's information record.
template <class T, class Info>
class ModelValueSerializer : public virtual Serialization::IValueSerialize {
public:
    // The capture is not owned and must outlive the serializer.
    explicit ModelValueSerializer(const DataModel::TIConstCaptureObject<T, Info>& capture) : m_constCapture(&capture) {}

    // The holder's result of writing the current value.
    bool Serialize(Serialization::IWriteDataHolder& holder) const override
    {
        if constexpr (std::is_same_v<T, double>)
            return holder.WriteDouble(m_constCapture->GetValue());
        else
            return holder.WriteString(m_constCapture->GetValue());
    }

private:
    const DataModel::TIConstCaptureObject<T, Info>* m_constCapture;
};

template <class T, class Info>
class ModelValueDeSerializer : public ModelValueSerializer<T, Info>, public virtual Serialization::IValueSerializable {
public:
    // The capture is not owned and must outlive the deserializer.
    explicit ModelValueDeSerializer(DataModel::TICaptureObject<T, Info>& capture)
        : ModelValueSerializer<T, Info>(capture), m_capture(&capture)
    {
    }

    // Sets the value read. When none could be read: a full stream resets the capture to its
    // default and gives false; a partial stream leaves it as it is and gives true.
    bool DeSerialize(const Serialization::IReadDataHolder& holder) override
    {
        if (ReadAndSet(holder))
            return true;
        const bool partial = holder.IsIncremental();
        if (!partial)
            m_capture->SetValue(DataModel::TCaptureObjectKind<Info>::Default(m_capture->GetInfo()));
        return partial;
    }

private:
    bool ReadAndSet(const Serialization::IReadDataHolder& holder)
    {
        if constexpr (std::is_same_v<T, double>) {
            double value = 0.0;
            if (!holder.ReadDouble(value))
                return false;
            m_capture->SetValue(value);
        } else {
            char* text = nullptr;
            if (!holder.ReadString(text))
                return false;
            std::unique_ptr<char[]> const owned(text);
            m_capture->SetValue(text);
        }
        return true;
    }

    DataModel::TICaptureObject<T, Info>* m_capture;
};

using CParamValueSerializer = ModelValueSerializer<double, DataModel::Objects::IConstParamInfo>;
using CParamValueDeSerializer = ModelValueDeSerializer<double, DataModel::Objects::IConstParamInfo>;
using CStringValueSerializer = ModelValueSerializer<const char*, DataModel::Objects::IConstStringInfo>;
using CStringValueDeSerializer = ModelValueDeSerializer<const char*, DataModel::Objects::IConstStringInfo>;

} // namespace Vesk::AppEngine
