#pragma once
#include "framework/core/containers/IVector.h"
#include "framework/core/containers/TVectorAdapterSource.h"
#include "framework/core/core/TIdentityConverter.h"

namespace Vesk::Containers {

// Read-only view of a window of another vector, which it does not own. A count of -1 views
// everything from the first index on and follows later changes of the source's count.
template <class T, class I, class Source = IConstVector<T>, class Converter = Core::TIdentityConverter<T, I>>
class TConstVectorAdapter : public virtual IConstVector<I> {
public:
    explicit TConstVectorAdapter(const Source* source = nullptr, int first = 0, int count = -1)
        : m_first(first), m_count(count), m_source(source)
    {
    }

    int GetCount() const override { return Detail::WindowCount<Source>(m_source, m_first, m_count); }
    const I& GetAt(int index) const override { return Converter::Convert(Detail::SourceAt(*m_source, m_first + index)); }

private:
    int m_first;
    int m_count;
    const Source* m_source;
};

} // namespace Vesk::Containers
