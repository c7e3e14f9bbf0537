/*
 * Presents two iterators as one sequence by forwarding to a current source. First picks the
 * starting source and Next moves on when the first source runs out, so IsEnd and GetValue only
 * have to ask the current one.
 */
#pragma once

#include "framework/core/containers/IConstValueIterator.h"

namespace Vesk::Containers {

// Chains two value iterators: the first source's values, then the second's. Owns both sources
// (either may be null). Must be started with First.
template <class V, class I = IConstValueIterator<V>>
class TConstValueIteratorMux : public IConstValueIterator<V> {
public:
    TConstValueIteratorMux(I* first, I* second) : m_pFirst(first), m_pSecond(second), m_pCurrent(first) {}
    ~TConstValueIteratorMux() override
    {
        delete m_pFirst;
        delete m_pSecond;
    }
    TConstValueIteratorMux(const TConstValueIteratorMux&) = delete;
    TConstValueIteratorMux& operator=(const TConstValueIteratorMux&) = delete;

    bool IsEnd() const override { return m_pCurrent == nullptr || m_pCurrent->IsEnd(); }
    void Reset() override
    {
        if (m_pFirst != nullptr)
            m_pFirst->Reset();
        if (m_pSecond != nullptr)
            m_pSecond->Reset();
    }
    void First() override
    {
        m_pCurrent = m_pFirst;
        if (m_pFirst != nullptr)
            m_pFirst->First();
        // A null or empty first source is passed over here, so the walk opens on the second
        // source's first value.
        if (m_pCurrent == nullptr || m_pCurrent->IsEnd())
            StartSecond();
    }
    void Next() override
    {
        if (m_pCurrent == nullptr)
            return;
        m_pCurrent->Next();
        if (m_pCurrent == m_pFirst && m_pFirst->IsEnd())
            StartSecond();
    }
    // Reads through the current source without a null check, so call it only while IsEnd is false.
    V GetValue() const override { return m_pCurrent->GetValue(); }

private:
    void StartSecond()
    {
        // A null second source leaves the current pointer null, which IsEnd reports as the end.
        m_pCurrent = m_pSecond;
        if (m_pSecond != nullptr)
            m_pSecond->First();
    }

    I* m_pFirst;
    I* m_pSecond;
    I* m_pCurrent;
};

} // namespace Vesk::Containers
