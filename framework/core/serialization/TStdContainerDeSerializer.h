#pragma once
#include "framework/core/events/ICommand.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/serialization/TStdContainerSerializer.h"

#include <cstdint>
#include <iterator>
#include <list>
#include <type_traits>

namespace Vesk::Serialization {

namespace Detail {

// Text elements of a list being read are owned new[] texts: a read replaces (and frees) the old text.
inline bool ReadContainerElement(const IReadDataStream& stream, const char* name, char*& element)
{
    char* text = nullptr;
    if (!stream.ReadString(name, text))
        return false;
    delete[] element;
    element = text;
    return true;
}

inline bool ReadContainerElement(const IReadDataStream& stream, const char* name, std::int32_t& element)
{
    return stream.ReadInt(name, element);
}

inline bool ReadContainerElement(const IReadDataStream& stream, const char* name, double& element)
{
    return stream.ReadDouble(name, element);
}

template <class T>
bool ReadContainerElement(const IReadDataStream& stream, const char* name, T& element)
{
    return stream.ReadObject(name, element);
}

template <class T>
void DestroyContainerElement(T& element)
{
    if constexpr (std::is_same_v<T, char*>) {
        delete[] element;
        element = nullptr;
    }
}

} // namespace Detail

// Reads the container form back into a list: existing elements are read in place, the list grows or
// shrinks to the count read, and an incremental stream keeps elements whose read failed. A text list
// owns its texts (new[]); removed texts are freed.
template <class T, class Container = std::list<T>>
class TStdContainerDeSerializer : public virtual IDeSerialize {
public:
    using Initializer = Core::TIArgCommand<T&>;

    TStdContainerDeSerializer(Container& container, const char* item, Initializer* initializer = nullptr)
        : m_container(&container), m_item(item), m_initializer(initializer)
    {
    }

    // Whether DeSerialize ran, that is whether the stream held the container at all.
    bool WasRead() const { return m_read; }

    bool DeSerialize(const IReadDataStream& stream) override
    {
        m_read = true;
        const bool incremental = stream.IsIncremental();
        std::int32_t count = 0;
        bool ok = stream.ReadInt(Detail::ContainerCountName(m_item).GetString(), count);
        if (!ok) {
            if (!incremental)
                return false;
            count = static_cast<std::int32_t>(m_container->size());
        }
        if (count < 0)
            count = 0;

        int index = 0;
        auto position = m_container->begin();
        for (; position != m_container->end() && index < count; ++position, ++index) {
            const bool read =
                Detail::ReadContainerElement(stream, Detail::ContainerItemName(m_item, index).GetString(), *position);
            ok = ok && read;
        }
        while (position != m_container->end()) {
            Detail::DestroyContainerElement(*position);
            position = m_container->erase(position);
        }
        // Elements are appended one by one as they are read, never allocated ahead on the stream's word.
        // Once a complete stream has failed nothing more can be appended, so the walk stops there: a
        // count of two billion in a damaged preset costs nothing.
        for (; index < count && (ok || incremental); ++index) {
            T element{};
            if (m_initializer != nullptr)
                m_initializer->Execute(element);
            const bool read =
                Detail::ReadContainerElement(stream, Detail::ContainerItemName(m_item, index).GetString(), element);
            ok = ok && read;
            if (ok || incremental)
                m_container->push_back(std::move(element));
            else
                Detail::DestroyContainerElement(element);
        }
        return ok || incremental;
    }

private:
    bool m_read = false;
    Container* m_container;
    const char* m_item;
    Initializer* m_initializer;
};

} // namespace Vesk::Serialization
