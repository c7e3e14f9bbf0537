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

// Items a store may leave out in a row (an incremental store leaves out elements that keep their
// initial contents) before the rest of a stored count is taken for damage.
inline constexpr std::int32_t kMaxAbsentItemRun = 64;

// How much of a stored count the store backs. Elements from `from` on are believed only as far as the
// store carries their items: the items are probed upward, and the walk ends after kMaxAbsentItemRun
// absent items in a row. Returns one past the last item found (`from` when none is, count when the
// walk reaches it), so that readers size nothing and walk nothing beyond what the store holds.
[[nodiscard]] inline std::int32_t StoredItemsBound(const IReadDataStream& stream, const char* item, std::int32_t from,
                                                   std::int32_t count)
{
    std::int32_t bound = from;
    for (std::int32_t index = from; index < count && index - bound < kMaxAbsentItemRun; ++index) {
        if (stream.HasValue(ContainerItemName(item, index).GetString()))
            bound = index + 1;
    }
    return count > from ? bound : count;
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
// shrinks to the count read, and an incremental stream keeps elements whose read failed. Every index is
// tried even after a failure. A count is believed only as far as the store carries its items
// (StoredItemsBound): the list never grows on the stream's word alone, and a cut count fails a full
// read. A text list owns its texts (new[]); removed texts are freed.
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
        const std::int32_t bound =
            Detail::StoredItemsBound(stream, m_item, static_cast<std::int32_t>(m_container->size()), count);
        const bool cut = bound < count;
        count = bound;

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
        // Elements are appended one by one as they are read. Once a complete stream has failed nothing
        // more is appended, but the remaining indexes are still read.
        for (; index < count; ++index) {
            T element{};
            if (m_initializer != nullptr)
                m_initializer->Execute(element);
            const bool read = Detail::ReadContainerElement(stream, Detail::ContainerItemName(m_item, index).GetString(), element);
            ok = ok && read;
            if (ok || incremental)
                m_container->push_back(std::move(element));
            else
                Detail::DestroyContainerElement(element);
        }
        ok = ok && !cut;
        return ok || incremental;
    }

private:
    bool m_read = false;
    Container* m_container;
    const char* m_item;
    Initializer* m_initializer;
};

} // namespace Vesk::Serialization
