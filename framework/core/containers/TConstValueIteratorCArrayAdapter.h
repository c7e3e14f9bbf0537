#pragma once

#include <cstdint>
#include <type_traits>

#include "framework/core/containers/IConstValueIterator.h"

namespace Vesk::Containers {

// IConstValueIterator over a plain array of count elements of E that it does not own (lists of
// names and file types handed to skin objects). Converter maps an element to what is handed out;
// a framework string is handed out as its text.
template <class V, class E, class Converter>
class TConstValueIteratorCArrayAdapter : public IConstValueIterator<V> {
public:
    TConstValueIteratorCArrayAdapter(const E* array, std::int32_t count) : m_pArray(array), m_count(count) {}

    bool IsEnd() const override { return m_pArray == nullptr || m_position < 0 || m_position >= m_count; }
    void Reset() override { m_position = -1; }
    void First() override { m_position = 0; }
    void Next() override
    {
        if (m_position >= 0)
            ++m_position;
    }
    V GetValue() const override
    {
        const auto& converted = Converter::Convert(m_pArray[m_position]);
        if constexpr (std::is_convertible_v<decltype(converted), V>)
            return converted;
        else
            return converted.GetString();
    }

private:
    const E* m_pArray;
    std::int32_t m_position = -1;
    std::int32_t m_count;
};

} // namespace Vesk::Containers
