#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "framework/core/containers/IConstValueIterator.h"

namespace Vesk::Containers {

// Chains any number of value iterators in list order, passing over empty and null sources.
// Owns every source. Must be started with First.
template <class V, class I = IConstValueIterator<V>>
class TConstValueIteratorStdMux : public IConstValueIterator<V>
{
public:
    TConstValueIteratorStdMux() = default;
    explicit TConstValueIteratorStdMux(std::vector<I*> sources) : m_Sources(std::move(sources)), m_Position(m_Sources.size()) {}
    ~TConstValueIteratorStdMux() override
    {
        for (I* source : m_Sources)
            delete source;
    }
    TConstValueIteratorStdMux(const TConstValueIteratorStdMux&) = delete;
    TConstValueIteratorStdMux& operator=(const TConstValueIteratorStdMux&) = delete;

    bool IsEnd() const override
    {
        if (m_Position >= m_Sources.size() || m_Sources[m_Position] == nullptr)
            return true;
        return m_Sources[m_Position]->IsEnd();
    }
    void Reset() override
    {
        for (I* source : m_Sources)
            if (source != nullptr)
                source->Reset();
        m_Position = m_Sources.size();
    }
    void First() override
    {
        m_Position = 0;
        SkipNullSources();
        if (m_Position < m_Sources.size())
            m_Sources[m_Position]->First();
        AdvanceWhileAtEnd();
    }
    void Next() override
    {
        if (m_Position < m_Sources.size() && m_Sources[m_Position] != nullptr)
            m_Sources[m_Position]->Next();
        AdvanceWhileAtEnd();
    }
    V GetValue() const override { return m_Sources[m_Position]->GetValue(); }

private:
    void SkipNullSources()
    {
        while (m_Position < m_Sources.size() && m_Sources[m_Position] == nullptr)
            ++m_Position;
    }
    void AdvanceWhileAtEnd()
    {
        while (m_Position < m_Sources.size() && m_Sources[m_Position]->IsEnd())
        {
            ++m_Position;
            SkipNullSources();
            if (m_Position < m_Sources.size())
                m_Sources[m_Position]->First();
        }
    }

    std::vector<I*> m_Sources;
    std::size_t m_Position = 0;
};

} // namespace Vesk::Containers
