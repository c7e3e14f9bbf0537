/*
 * Walks a list of iterators as one sequence, with an index marking the source being read. First
 * and Next both finish in AdvanceWhileAtEnd, which leaves the index on a source that has a value
 * or at the list's size, the end of the walk.
 */
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "framework/core/containers/IConstValueIterator.h"

namespace Vesk::Containers {

// Chains any number of value iterators in list order, passing over empty and null sources.
// Owns every source. Must be started with First.
template <class V, class I = IConstValueIterator<V>>
class TConstValueIteratorStdMux : public IConstValueIterator<V> {
public:
    TConstValueIteratorStdMux() = default;
    // The size is taken from the member after the move, which needs m_sources declared before
    // m_position. Starting at the size makes IsEnd true until First.
    explicit TConstValueIteratorStdMux(std::vector<I*> sources) : m_sources(std::move(sources)), m_position(m_sources.size()) {}
    ~TConstValueIteratorStdMux() override
    {
        for (I* source : m_sources)
            delete source;
    }
    TConstValueIteratorStdMux(const TConstValueIteratorStdMux&) = delete;
    TConstValueIteratorStdMux& operator=(const TConstValueIteratorStdMux&) = delete;

    bool IsEnd() const override
    {
        if (m_position >= m_sources.size() || m_sources[m_position] == nullptr)
            return true;
        return m_sources[m_position]->IsEnd();
    }
    void Reset() override
    {
        for (I* source : m_sources)
            if (source != nullptr)
                source->Reset();
        m_position = m_sources.size();
    }
    void First() override
    {
        m_position = 0;
        SkipNullSources();
        if (m_position < m_sources.size())
            m_sources[m_position]->First();
        AdvanceWhileAtEnd();
    }
    void Next() override
    {
        if (m_position < m_sources.size() && m_sources[m_position] != nullptr)
            m_sources[m_position]->Next();
        AdvanceWhileAtEnd();
    }
    V GetValue() const override { return m_sources[m_position]->GetValue(); }

private:
    void SkipNullSources()
    {
        while (m_position < m_sources.size() && m_sources[m_position] == nullptr)
            ++m_position;
    }
    void AdvanceWhileAtEnd()
    {
        // For an empty source, a null and one holding a value, index 0 is at its end, 1 is skipped
        // as null, and 2 is started and stops the loop. Each source must be started before its
        // IsEnd is asked.
        while (m_position < m_sources.size() && m_sources[m_position]->IsEnd()) {
            ++m_position;
            SkipNullSources();
            if (m_position < m_sources.size())
                m_sources[m_position]->First();
        }
    }

    std::vector<I*> m_sources;
    std::size_t m_position = 0;
};

} // namespace Vesk::Containers
