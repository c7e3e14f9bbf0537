#pragma once
#include "framework/core/core/CCharString.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/core/serialization/StreamText.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace Vesk::Serialization {

// A serializable record of a name and a value: the strings "name" and "value" (a text, a double, an
// int) or "name" and the object "value" (a serializable value type). A text value is an owned new[]
// copy (null allowed).
template <class T>
class TSerializableNamedValue : public virtual ISerializable {
    static constexpr bool kIsText = std::is_same_v<T, char*>;

public:
    TSerializableNamedValue() = default;
    TSerializableNamedValue(const char* name, const T& value) : m_name(name), m_value(CopyValue(value)) {}
    TSerializableNamedValue(const TSerializableNamedValue& other) : m_name(other.m_name), m_value(CopyValue(other.m_value)) {}
    TSerializableNamedValue(TSerializableNamedValue&& other) noexcept
        : m_name(std::move(other.m_name)), m_value(std::move(other.m_value))
    {
        if constexpr (kIsText)
            other.m_value = nullptr;
    }
    TSerializableNamedValue& operator=(const TSerializableNamedValue& other)
    {
        if (this != &other) {
            m_name = other.m_name;
            T copy = CopyValue(other.m_value);
            FreeValue();
            m_value = std::move(copy);
        }
        return *this;
    }
    ~TSerializableNamedValue() override { FreeValue(); }

    const char* GetName() const { return m_name.GetString(); }
    void SetName(const char* name) { m_name.AssignText(name); }
    const T& GetValue() const { return m_value; }
    T& GetValue() { return m_value; }

    bool Serialize(IWriteDataStream& stream) const override
    {
        const bool nameWritten = stream.WriteString("name", m_name.GetString());
        bool valueWritten = false;
        if constexpr (kIsText)
            valueWritten = stream.WriteString("value", m_value);
        else if constexpr (std::is_same_v<T, double>)
            valueWritten = stream.WriteDouble("value", m_value);
        else if constexpr (std::is_same_v<T, std::int32_t>)
            valueWritten = stream.WriteInt("value", m_value);
        else
            valueWritten = stream.WriteObject("value", m_value);
        return nameWritten && valueWritten;
    }

    bool DeSerialize(const IReadDataStream& stream) override
    {
        const bool nameRead = ReadText(stream, "name", m_name);

        bool valueRead = false;
        if constexpr (kIsText) {
            char* text = nullptr;
            valueRead = stream.ReadString("value", text);
            if (valueRead) {
                FreeValue();
                m_value = text; // taken over
            }
        } else if constexpr (std::is_same_v<T, double>) {
            valueRead = stream.ReadDouble("value", m_value);
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            valueRead = stream.ReadInt("value", m_value);
        } else {
            valueRead = stream.ReadObject("value", m_value);
        }
        return (nameRead && valueRead) || stream.IsIncremental();
    }

private:
    static T CopyValue(const T& value)
    {
        if constexpr (kIsText) {
            if (value == nullptr)
                return nullptr;
            const std::size_t length = std::strlen(value);
            char* copy = new char[length + 1];
            std::memcpy(copy, value, length + 1);
            return copy;
        } else {
            return value;
        }
    }

    void FreeValue()
    {
        if constexpr (kIsText) {
            delete[] m_value;
            m_value = nullptr;
        }
    }

    Core::CCharString m_name;
    T m_value{};
};

} // namespace Vesk::Serialization
