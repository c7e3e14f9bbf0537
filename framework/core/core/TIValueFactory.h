#pragma once

#include <type_traits>

#include "framework/core/core/IValueChangedEventProvider.h"

namespace Vesk::Core {

// What a value factory hands out for a value type T: a new[] text for texts (char const*), a new
// object owned by the caller for object references (X const& gives X*).
template <class T>
struct TValueFactoryCopy {
    using Type = std::conditional_t<std::is_same_v<T, char const*>, char*,
                                    std::conditional_t<std::is_reference_v<T>, std::remove_cvref_t<T>*, T>>;
};

// A value that is never lent out: readers get their own copy.
template <class T>
class TIConstValueFactory : public virtual IValueChangedEventProvider {
public:
    using Copy = typename TValueFactoryCopy<T>::Type;

    // A copy of the current value, owned by the caller (texts: delete[]; null stays null).
    [[nodiscard]] virtual Copy CreateValue() const = 0;
};

template <class T>
class TIValueFactory : public virtual TIConstValueFactory<T> {
public:
    // The factory keeps its own copy; value stays the caller's.
    virtual void SetValue(T value) = 0;
};

} // namespace Vesk::Core
