#pragma once

namespace Vesk::Containers {

// Accessor for TStdConstValueIterator over a map: the mapped value of the current pair.
template <class V>
struct TStdPairSecondValueAccess {
    template <class Pair>
    V operator()(const Pair& element) const
    {
        return element.second;
    }
};

} // namespace Vesk::Containers
