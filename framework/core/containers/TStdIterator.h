#pragma once

#include <optional>

#include "framework/core/containers/IIterator.h"

namespace Vesk::Containers {

// IIterator over a standard container that it does not own. The accessor turns a container
// element into a writable T&. A new iterator is finished until First is called. Changing the
// container while iterating is not supported.
template <class T, class Container, class Accessor>
class TStdIterator : public IIterator<T>
{
public:
    explicit TStdIterator(Container* container) : m_pContainer(container) {}
    explicit TStdIterator(Container& container) : m_pContainer(&container) {}

    bool IsEnd() const override { return !m_Current.has_value(); }
    void Reset() override { m_Current.reset(); }
    void First() override
    {
        m_Current.reset();
        if (m_pContainer != nullptr && m_pContainer->begin() != m_pContainer->end())
            m_Current = m_pContainer->begin();
    }
    void Next() override
    {
        if (!m_Current.has_value())
            return;
        ++*m_Current;
        if (*m_Current == m_pContainer->end())
            m_Current.reset();
    }
    const T& GetValue() const override { return Accessor()(**m_Current); }
    T& GetValue() override { return Accessor()(**m_Current); }

private:
    Container* m_pContainer;
    std::optional<typename Container::iterator> m_Current;
};

} // namespace Vesk::Containers
