#pragma once
// A user capture that counts nested captures, as the skin data does: captured while the count is
// positive. Records how many captures and releases it received. Single-threaded.
#include "framework/core/core/ICapture.h"
#include "framework/core/events/CEventProvider.h"

namespace Vesk::AppEngine::Testing {

class CCountingCapture : public virtual Core::ICapture {
public:
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_begin; }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_end; }
    bool IsCapturing() const override { return m_depth > 0; }
    void BeginCapture() override
    {
        ++m_captures;
        if (m_depth++ == 0)
            m_begin.Notify();
    }
    void EndCapture() override
    {
        ++m_releases;
        if (m_depth > 0 && --m_depth == 0)
            m_end.Notify();
    }

    int GetDepth() const { return m_depth; }
    int GetCaptures() const { return m_captures; }
    int GetReleases() const { return m_releases; }

private:
    mutable Core::CEventProvider m_begin;
    mutable Core::CEventProvider m_end;
    int m_depth = 0;
    int m_captures = 0;
    int m_releases = 0;
};

} // namespace Vesk::AppEngine::Testing
