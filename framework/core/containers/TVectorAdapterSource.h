#pragma once

namespace Vesk::Containers::Detail {

// Uniform access to the sources an adapter can view: a collection interface (GetAt), or a
// framework vector or array (operator[]); all of them answer GetCount.
template <class S>
int SourceCount(const S& source)
{
    return source.GetCount();
}

// The count of a window from first on: count itself unless it is -1, else what of the source
// lies beyond first (0 without a source).
template <class S>
int WindowCount(const S* source, int first, int count)
{
    if (count != -1)
        return count;
    if (source == nullptr)
        return 0;
    const int available = SourceCount(*source) - first;
    return available > 0 ? available : 0;
}

template <class S>
decltype(auto) SourceAt(S& source, int index)
{
    if constexpr (requires { source.GetAt(index); })
        return source.GetAt(index);
    else
        return source[index];
}

} // namespace Vesk::Containers::Detail
