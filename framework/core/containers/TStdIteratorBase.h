#pragma once

namespace Vesk::Containers {

// The walk shared by the iterators over standard containers they do not own: Interface is the
// iterator interface they implement, Container the container as they see it (const or not) and
// Iterator its matching iterator type. Holds, in order, the container pointer and the current
// position (with a flag that is false when finished); a new iterator is finished until First is
// called. The
// subclasses add GetValue through their accessor.
template <class Interface, class Container, class Iterator>
class TStdIteratorBase : public Interface {
public:
    bool IsEnd() const override { return !m_hasCurrent; }
    void Reset() override { m_hasCurrent = false; }
    void First() override
    {
        m_hasCurrent = false;
        if (m_pContainer != nullptr && m_pContainer->begin() != m_pContainer->end()) {
            m_current = m_pContainer->begin();
            m_hasCurrent = true;
        }
    }
    void Next() override
    {
        if (!m_hasCurrent)
            return;
        ++m_current;
        if (m_current == m_pContainer->end())
            m_hasCurrent = false;
    }

protected:
    explicit TStdIteratorBase(Container* container) : m_pContainer(container) {}

    // The current element; only valid while !IsEnd().
    decltype(auto) Current() const { return *m_current; }

private:
    Container* m_pContainer;
    Iterator m_current{};
    bool m_hasCurrent = false;
};

} // namespace Vesk::Containers
