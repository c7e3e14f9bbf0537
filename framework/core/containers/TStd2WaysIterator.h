#pragma once
#include "framework/core/containers/I2WaysIterator.h"
#include <cstddef>
#include <vector>

namespace Vesk::Containers {

// A two-way iterator over a vector of holders that answers the held objects: the converter turns
// a holder into a T&. Reads the vector live (by index) and owns nothing, so the
// vector must not change during a walk. Finished until First or Last is called.
template <class T, class Holder, class Converter>
class TStd2WaysIterator : public I2WaysIterator<T> {
public:
    explicit TStd2WaysIterator(const std::vector<Holder>& vector) : m_vector(vector) {}
    bool IsEnd() const override { return m_index >= m_vector.size(); }
    void Reset() override { m_index = kEnd; }
    void First() override { m_index = m_vector.empty() ? kEnd : 0; }
    void Next() override
    {
        if (!IsEnd())
            ++m_index;
    }
    void Last() override { m_index = m_vector.empty() ? kEnd : m_vector.size() - 1; }
    void Previous() override { m_index = (IsEnd() || m_index == 0) ? kEnd : m_index - 1; }
    const T& GetValue() const override { return Converter()(m_vector[m_index]); }
    T& GetValue() override { return Converter()(m_vector[m_index]); }

private:
    static constexpr std::size_t kEnd = static_cast<std::size_t>(-1);

    const std::vector<Holder>& m_vector;
    std::size_t m_index = kEnd;
};

} // namespace Vesk::Containers
