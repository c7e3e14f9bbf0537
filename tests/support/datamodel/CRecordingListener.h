#pragma once
// A listener that counts its runs and, when given a probe, records what the probe answered at
// each run (for example IsCapturing of the object that notified).
#include <functional>
#include <utility>
#include <vector>

#include "framework/core/events/ICommand.h"
#include "framework/core/events/IEventProvider.h"

namespace Vesk::TestSupport {

class CRecordingListener : public Core::ICommand {
public:
    CRecordingListener() = default;
    explicit CRecordingListener(std::function<double()> probe) : m_probe(std::move(probe)) {}
    // Registers itself with provider until destroyed.
    explicit CRecordingListener(Core::IEventProvider& provider, std::function<double()> probe = {})
        : m_probe(std::move(probe)), m_provider(&provider)
    {
        m_provider->AddListenerRef(*this);
    }
    ~CRecordingListener() override
    {
        if (m_provider != nullptr)
            m_provider->RemoveListenerRef(*this);
    }
    CRecordingListener(const CRecordingListener&) = delete;
    CRecordingListener& operator=(const CRecordingListener&) = delete;

    void Execute() override
    {
        ++m_count;
        if (m_probe)
            m_samples.push_back(m_probe());
    }

    int GetCount() const { return m_count; }
    const std::vector<double>& GetSamples() const { return m_samples; }
    void Reset()
    {
        m_count = 0;
        m_samples.clear();
    }

private:
    std::function<double()> m_probe;
    Core::IEventProvider* m_provider = nullptr;
    int m_count = 0;
    std::vector<double> m_samples;
};

} // namespace Vesk::TestSupport
