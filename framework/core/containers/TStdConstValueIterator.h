#pragma once

#include "framework/core/containers/IConstValueIterator.h"
#include "framework/core/containers/TStdIteratorBase.h"

namespace Vesk::Containers {

// IConstValueIterator over a standard container that it does not own; the accessor turns a
// container element into a V (for maps keyed by texts: the key). Finished until First is called.
template <class V, class Container, class Accessor>
class TStdConstValueIterator
    : public TStdIteratorBase<IConstValueIterator<V>, const Container, typename Container::const_iterator> {
    using Base = TStdIteratorBase<IConstValueIterator<V>, const Container, typename Container::const_iterator>;

public:
    explicit TStdConstValueIterator(const Container* container) : Base(container) {}
    explicit TStdConstValueIterator(const Container& container) : Base(&container) {}

    V GetValue() const override { return Accessor()(this->Current()); }
};

} // namespace Vesk::Containers
