#pragma once

namespace Vesk::Containers {

// Accessor for TStdConstValueIterator over a map: the key of the current pair.
template <class V>
struct TStdPairFirstValueAccess {
    template <class Pair>
    V operator()(const Pair& element) const
    {
        return element.first;
    }
};

} // namespace Vesk::Containers
