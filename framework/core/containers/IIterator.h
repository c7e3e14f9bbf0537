#pragma once

#include "framework/core/containers/IConstIterator.h"

namespace Vesk::Containers {

// An iterator that also gives write access to the current element.
template <class T>
class IIterator : public IConstIterator<T> {
public:
    using IConstIterator<T>::GetValue;
    virtual T& GetValue() = 0;
};

} // namespace Vesk::Containers
