#pragma once

namespace Vesk::Containers {

// The walk shared by the iterators over standard containers they do not own: Interface is the
// iterator interface they implement, Container the container as they see it (const or not) and
// Iterator its matching iterator type. Holds, in order, the container pointer and the current
// position (with a flag that is false when finished); a new iterator is finished until First is
// called. The
// subclasses add GetValue through their accessor.
template <class Interface, class Container, class Iterator>
class TStdIteratorBase : public Interface
{
public:
    bool IsEnd() const override { return !m_HasCurrent; }
    void Reset() override { m_HasCurrent = false; }
    void First() override
    {
        m_HasCurrent = false;
        if (m_pContainer != nullptr && m_pContainer->begin() != m_pContainer->end()) {
            m_Current = m_pContainer->begin();
            m_HasCurrent = true;
        }
    }
    void Next() override
    {
        if (!m_HasCurrent)
            return;
        ++m_Current;
        if (m_Current == m_pContainer->end())
            m_HasCurrent = false;
    }

protected:
    explicit TStdIteratorBase(Container* container) : m_pContainer(container) {}

    // The current element; only valid while !IsEnd().
    decltype(auto) Current() const { return *m_Current; }

private:
    Container* m_pContainer;
    Iterator m_Current{};
    bool m_HasCurrent = false;
};

} // namespace Vesk::Containers
