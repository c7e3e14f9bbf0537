#pragma once

#include "framework/core/containers/IIterator.h"
#include "framework/core/containers/TStdIteratorBase.h"

namespace Vesk::Containers {

// IIterator over a standard container that it does not own. The accessor turns a container
// element into a writable T&. A new iterator is finished until First is called. Changing the
// container while iterating is not supported.
template <class T, class Container, class Accessor>
class TStdIterator : public TStdIteratorBase<IIterator<T>, Container, typename Container::iterator> {
    using Base = TStdIteratorBase<IIterator<T>, Container, typename Container::iterator>;

public:
    explicit TStdIterator(Container* container) : Base(container) {}
    explicit TStdIterator(Container& container) : Base(&container) {}

    const T& GetValue() const override { return Accessor()(this->Current()); }
    T& GetValue() override { return Accessor()(this->Current()); }
};

} // namespace Vesk::Containers
