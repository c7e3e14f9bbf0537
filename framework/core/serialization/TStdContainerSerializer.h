#pragma once
#include "framework/core/core/CCharString.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/serialization/IWriteDataStream.h"

#include <charconv>
#include <cstdint>
#include <list>
#include <string>
#include <type_traits>

namespace Vesk::Serialization {

namespace Detail {

// item + "Count" and item + index: the names of the container form.
inline Core::CCharString ContainerCountName(const char* item)
{
    Core::CCharString name(item);
    name.Append("Count");
    return name;
}

// An item name built without allocating for the usual short prefixes (the text stays inline up to
// the string's small-buffer size).
class CContainerItemName {
public:
    CContainerItemName(const char* item, int index)
    {
        char number[16];
        const auto end = std::to_chars(number, number + sizeof number, index).ptr;
        if (item != nullptr)
            m_text.append(item);
        m_text.append(number, end);
    }
    const char* GetString() const { return m_text.c_str(); }

private:
    std::string m_text;
};

inline CContainerItemName ContainerItemName(const char* item, int index)
{
    return CContainerItemName(item, index);
}

// One element is written with the write of its kind: texts as strings, numbers as numbers, records
// as nested objects.
template <class T>
bool WriteContainerElement(IWriteDataStream& stream, const char* name, const T& element)
{
    if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>)
        return stream.WriteString(name, element);
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return stream.WriteInt(name, element);
    else if constexpr (std::is_same_v<T, double>)
        return stream.WriteDouble(name, element);
    else
        return stream.WriteObject(name, element);
}

} // namespace Detail

// Writes a standard list as the int item + "Count" followed by element i under item + i.
template <class T, class Container = std::list<T>>
class TStdContainerSerializer : public virtual ISerialize {
public:
    TStdContainerSerializer(const Container& container, const char* item) : m_container(&container), m_item(item) {}

    bool Serialize(IWriteDataStream& stream) const override
    {
        const std::int32_t count = static_cast<std::int32_t>(m_container->size());
        bool result = stream.WriteInt(Detail::ContainerCountName(m_item).GetString(), count);
        int index = 0;
        for (const T& element : *m_container) {
            // Every element is written even after a failure.
            const bool written =
                Detail::WriteContainerElement(stream, Detail::ContainerItemName(m_item, index).GetString(), element);
            result = written && result;
            ++index;
        }
        return result;
    }

private:
    const Container* m_container;
    const char* m_item;
};

} // namespace Vesk::Serialization
