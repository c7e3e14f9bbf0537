#pragma once

namespace Vesk::Containers {

// The collection faces through which objects publish their lists (buses, channels,
// parameter descriptions, dirty flags, audio streams). Indexes are not validated:
// callers stay within 0 .. GetCount() - 1.

class IConstCount {
public:
    virtual int GetCount() const = 0;
    virtual ~IConstCount() = default;
};

class ICount : public virtual IConstCount {
public:
    virtual void SetCount(int count) = 0;
};

template <class I>
class IConstVector : public virtual IConstCount {
public:
    virtual const I& GetAt(int index) const = 0;
};

template <class I>
class IVector : public virtual IConstVector<I> {
public:
    using IConstVector<I>::GetAt;
    virtual I& GetAt(int index) = 0;
};

// Collections of values rather than objects (for instance references to shared holders).
template <class V>
class IConstValueVector : public virtual IConstCount {
public:
    virtual V GetAt(int index) const = 0;
};

template <class V>
class IValueVector : public virtual IConstValueVector<V> {
public:
    virtual void SetAt(int index, V value) = 0;
    virtual void SetCount(int count) = 0;
};

} // namespace Vesk::Containers
