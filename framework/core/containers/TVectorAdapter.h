#pragma once
#include "framework/core/containers/IVector.h"
#include "framework/core/containers/TVectorAdapterSource.h"
#include "framework/core/core/TIdentityConverter.h"

namespace Vesk::Containers {

// Writable view of a window of another vector (an IVector, a TNCDynamicVector or an Array),
// which it does not own. A count of -1 views everything from the first index on and
// follows later changes of the source's count.
template <class T, class I, class Source = IVector<T>, class Converter = Core::TIdentityConverter<T, I>>
class TVectorAdapter : public virtual IVector<I> {
public:
    explicit TVectorAdapter(Source* source = nullptr, int first = 0, int count = -1)
        : m_first(first), m_count(count), m_source(source)
    {
    }

    int GetCount() const override { return Detail::WindowCount<Source>(m_source, m_first, m_count); }
    const I& GetAt(int index) const override
    {
        return Converter::Convert(Detail::SourceAt(*static_cast<const Source*>(m_source), m_first + index));
    }
    I& GetAt(int index) override { return Converter::Convert(Detail::SourceAt(*m_source, m_first + index)); }

private:
    int m_first;
    int m_count;
    Source* m_source;
};

} // namespace Vesk::Containers
