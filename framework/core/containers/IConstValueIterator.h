#pragma once

namespace Vesk::Containers {

// Iterator that hands out values (typically const char* texts) instead of references.
// Same protocol as IConstIterator; the caller deletes it.
template <class V>
class IConstValueIterator {
public:
    virtual bool IsEnd() const = 0;
    virtual void Reset() = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual V GetValue() const = 0;
    virtual ~IConstValueIterator() = default;
};

} // namespace Vesk::Containers
