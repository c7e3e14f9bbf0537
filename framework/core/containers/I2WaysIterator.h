#pragma once
#include "framework/core/containers/IIterator.h"

namespace Vesk::Containers {

// An iterator that also walks backwards: Last moves to the last element (or the end when empty),
// Previous to the element before the current one; from the first element it moves to the end.
template <class T>
class I2WaysIterator : public IIterator<T> {
public:
    virtual void Last() = 0;
    virtual void Previous() = 0;
};

} // namespace Vesk::Containers
