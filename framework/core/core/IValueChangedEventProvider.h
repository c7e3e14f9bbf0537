#pragma once

#include "framework/core/events/IEventProvider.h"

namespace Vesk::Core {

// The observable-value interfaces. Inheritance among them is virtual so that an object reaching one
// of them along several paths holds it once.

class IValueChangedEventProvider {
public:
    // The provider whose listeners run after the value has changed. Never absent.
    virtual IEventProvider& GetValueChangedEventProvider() const = 0;
    virtual ~IValueChangedEventProvider() = default;
};

template <class T>
class TIConstValue : public virtual IValueChangedEventProvider {
public:
    virtual T GetValue() const = 0;
};

template <class T>
class TIValue : public virtual TIConstValue<T> {
public:
    virtual void SetValue(T value) = 0;
};

} // namespace Vesk::Core
