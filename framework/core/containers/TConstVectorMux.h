#pragma once

#include "framework/core/containers/IVector.h"

#include <utility>

namespace Vesk::Containers {

// A read-only vector that joins two source vectors (not owned): the first source's items, then
// the second's. The index is not checked.
template <class I, class Source = IConstVector<I>>
class TConstVectorMux : public IConstVector<I> {
public:
    TConstVectorMux(const Source& first, const Source& second) : m_first(&first), m_second(&second) {}

    int GetCount() const override { return m_first->GetCount() + m_second->GetCount(); }
    const I& GetAt(int index) const override
    {
        const int firstCount = m_first->GetCount();
        return index < firstCount ? m_first->GetAt(index) : m_second->GetAt(index - firstCount);
    }
    // The second source comes first from now on.
    void Exchange() { std::swap(m_first, m_second); }

private:
    const Source* m_first;
    const Source* m_second;
};

} // namespace Vesk::Containers
