#pragma once

#include "framework/core/containers/IConstIterator.h"
#include "framework/core/containers/TStdIteratorBase.h"

namespace Vesk::Containers {

// IConstIterator over a standard container that it does not own; the accessor turns a container
// element into a const T&. Finished until First is called.
template <class T, class Container, class Accessor>
class TStdConstIterator : public TStdIteratorBase<IConstIterator<T>, const Container, typename Container::const_iterator> {
    using Base = TStdIteratorBase<IConstIterator<T>, const Container, typename Container::const_iterator>;

public:
    explicit TStdConstIterator(const Container* container) : Base(container) {}
    explicit TStdConstIterator(const Container& container) : Base(&container) {}

    const T& GetValue() const override { return Accessor()(this->Current()); }
};

} // namespace Vesk::Containers
