#pragma once

#include <cstring>
#include <type_traits>

#include "framework/core/core/CCharString.h"
#include "framework/datamodel/TCaptureObjectKind.h"

namespace Vesk::DataModel {

// A proxy's own copy of a source value: empty, or one owned copy (a number, a text made with
// array new that may be absent, a clone of a function or property value). Equal is the kind's
// equality (Objects::ParamFloatEquals, StringEquals, ...); for the object kinds it compares the
// stored pointer with the new value.
template <class T, class Equal>
class TProxyValueCache;

template <class Equal>
class TProxyValueCache<double, Equal> {
public:
    bool HasValue() const { return m_hasValue; }
    double Get() const { return m_value; }
    // Whether value counts as a change against the cache: always when empty.
    bool Differs(double value) const { return !m_hasValue || !Equal()(m_value, value); }
    // Stores value when it differs; answers whether it did.
    bool Set(double value)
    {
        if (!Differs(value))
            return false;
        Replace(value);
        return true;
    }
    void Replace(double value)
    {
        m_value = value;
        m_hasValue = true;
    }
    void Clear() { m_hasValue = false; }

private:
    double m_value = 0.0;
    bool m_hasValue = false;
};

template <class Equal>
class TProxyValueCache<const char*, Equal> {
public:
    TProxyValueCache() = default;
    TProxyValueCache(const TProxyValueCache&) = delete;
    TProxyValueCache& operator=(const TProxyValueCache&) = delete;
    ~TProxyValueCache() { delete[] m_value; }

    bool HasValue() const { return m_hasValue; }
    const char* Get() const { return m_value; }
    bool Differs(const char* value) const { return !m_hasValue || !Equal()(m_value, value); }
    bool Set(const char* value)
    {
        if (!Differs(value))
            return false;
        Replace(value);
        return true;
    }
    void Replace(const char* value) { Adopt(Core::DuplicateText(value)); }
    // Takes an array-new text (or null: an absent text) over.
    void Adopt(char* text)
    {
        delete[] m_value;
        m_value = text;
        m_hasValue = true;
    }
    void Clear()
    {
        delete[] m_value;
        m_value = nullptr;
        m_hasValue = false;
    }

private:
    char* m_value = nullptr;
    bool m_hasValue = false;
};

template <class X, class Equal>
class TProxyValueCache<const X&, Equal> {
public:
    TProxyValueCache() = default;
    TProxyValueCache(const TProxyValueCache&) = delete;
    TProxyValueCache& operator=(const TProxyValueCache&) = delete;
    ~TProxyValueCache() { delete m_value; }

    bool HasValue() const { return m_value != nullptr; }
    const X& Get() const { return *m_value; }
    const X* GetPointer() const { return m_value; }
    bool Differs(const X& value) const { return m_value == nullptr || !Equal()(m_value, value); }
    bool Set(const X& value)
    {
        if (!Differs(value))
            return false;
        Replace(value);
        return true;
    }
    // Stores a clone (a value that cannot be cloned empties the cache).
    void Replace(const X& value) { Adopt(value.Clone()); }
    void Adopt(X* copy)
    {
        if (copy == m_value)
            return;
        delete m_value;
        m_value = copy;
    }
    void Clear() { Adopt(nullptr); }

private:
    X* m_value = nullptr;
};

} // namespace Vesk::DataModel
