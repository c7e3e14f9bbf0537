#pragma once

#include "framework/core/core/DefaultEqualFunctor.h"
#include "framework/core/core/IValueChangedEventProvider.h"
#include "framework/core/events/CEventProvider.h"

#include <cstring>
#include <type_traits>

namespace Vesk::Core {

// An observable value that keeps its own copy of the value and notifies its provider P after each
// change; E decides what counts as a change.
// - Numbers (and other plain values) are stored directly beside a has-value flag: the first
//   SetValue always stores and notifies.
// - A text (T = char const*) is stored as an owned copy; an empty holder holds no text (null).
// - An object (T = X const&) is stored as an owned Clone; the first SetValue always stores. An
//   empty holder holds none: check HasValue before GetValue.
template <class T, class P = CEventProvider, class E = DefaultEqualFunctor<T>>
class TValue : public virtual TIValue<T> {
    static constexpr bool kIsText = std::is_same_v<T, char const*>;
    static constexpr bool kIsObject = std::is_reference_v<T>;
    using Object = std::remove_cvref_t<T>;
    using Stored = std::conditional_t<kIsText, char*, std::conditional_t<kIsObject, Object*, T>>;

public:
    TValue() : m_value() {}
    TValue(TValue const&) = delete;
    TValue& operator=(TValue const&) = delete;

    IEventProvider& GetValueChangedEventProvider() const override { return m_provider; }
    ~TValue() override { Free(m_value); }
    T GetValue() const override
    {
        if constexpr (kIsObject)
            return *m_value;
        else
            return m_value;
    }
    void SetValue(T value) override
    {
        if (Store(value))
            m_provider.Notify();
    }
    virtual bool Equals(T value) const
    {
        if constexpr (kIsObject)
            return m_value && E()(*m_value, value);
        else
            return E()(m_value, value);
    }

    // SetValue without the notification.
    void SetValueQuietly(T value) { Store(value); }
    bool HasValue() const
    {
        if constexpr (kIsText || kIsObject)
            return m_value != nullptr;
        else
            return m_hasValue;
    }

private:
    // Returns whether the value changed.
    bool Store(T value)
    {
        if constexpr (kIsText) {
            if (Equals(value))
                return false;
            char* copy = nullptr;
            if (value) {
                std::size_t const size = std::strlen(value) + 1;
                copy = new char[size];
                std::memcpy(copy, value, size);
            }
            Free(m_value);
            m_value = copy;
        } else if constexpr (kIsObject) {
            if (m_value && (m_value == &value || E()(*m_value, value)))
                return false;
            Object* copy = value.Clone();
            if (copy != m_value)
                Free(m_value);
            m_value = copy;
        } else {
            if (m_hasValue && E()(m_value, value))
                return false;
            m_value = value;
            m_hasValue = true;
        }
        return true;
    }
    static void Free(Stored& value)
    {
        if constexpr (kIsText)
            delete[] value;
        else if constexpr (kIsObject)
            delete value;
        if constexpr (kIsText || kIsObject)
            value = nullptr;
    }

    Stored m_value;
    bool m_hasValue = false;
    mutable P m_provider;
};

} // namespace Vesk::Core
