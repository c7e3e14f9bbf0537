#pragma once

namespace Vesk::Containers::Detail {

// Uniform access to the sources an adapter can view: a collection interface (GetAt), or a
// framework vector or array (operator[]); all of them answer GetCount.
template <class S>
int SourceCount(const S& source)
{
    return source.GetCount();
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
