#pragma once

#include <optional>

#include "framework/core/containers/IConstIterator.h"

namespace Vesk::Containers {

// IConstIterator over a standard container that it does not own; the accessor turns a container
// element into a const T&. Finished until First is called.
template <class T, class Container, class Accessor>
class TStdConstIterator : public IConstIterator<T>
{
public:
    explicit TStdConstIterator(const Container* container) : m_pContainer(container) {}
    explicit TStdConstIterator(const Container& container) : m_pContainer(&container) {}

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

private:
    const Container* m_pContainer;
    std::optional<typename Container::const_iterator> m_Current;
};

} // namespace Vesk::Containers
