/*
 * Manages how many 2x stages run and how they are sized. Setup fixes channels and buffers,
 * SetStages later changes count and filters, and both go through SetStagesCount, which grows the
 * stage list but leaves it long when the count falls.
 */
#include "audio/dsp/algorithm/OversamplerProc.h"

namespace Vesk::Audio::DSP::Algorithm {

namespace {
constexpr int kSetupOrder = 6;
}

OversamplerProc::OversamplerProc(int channels, int stages)
{
    Setup(channels, stages);
}

OversamplerProc::OversamplerProc(const OversamplerProc& other)
    : m_stages(other.m_stages), m_active(other.m_active), m_work(other.m_work)
{
}

void OversamplerProc::SetStagesCount(int count)
{
    if (count < 0)
        count = 0;
    if (static_cast<std::size_t>(count) > m_stages.size())
        m_stages.resize(static_cast<std::size_t>(count)); // new stages: one channel, order-6 storage
    m_active = count;
}

void OversamplerProc::Setup(int channels, int stages)
{
    SetStagesCount(stages);
    for (int i = 0; i < m_active; ++i)
        m_stages[static_cast<std::size_t>(i)].Setup(kSetupOrder, channels);
    const std::size_t perStage = static_cast<std::size_t>(channels > 0 ? channels : 0);
    m_work.assign(static_cast<std::size_t>(m_active), std::vector<double>(perStage));
}

void OversamplerProc::SetStages(int count, int order, bool steep)
{
    const int former = m_active;
    SetStagesCount(count);
    // Stages coming back into use still hold history from when they last ran. Going from 3 to 1
    // and then to 2 resets index 1 alone; stage 0 keeps its running memory.
    for (int i = former; i < m_active; ++i)
        m_stages[static_cast<std::size_t>(i)].Reset();
    for (int i = 0; i < m_active; ++i)
        m_stages[static_cast<std::size_t>(i)].SetOrder(order, steep);
    // Grows only, taking the channel width from the first entry, or 1 when there is none.
    if (m_work.size() < static_cast<std::size_t>(m_active)) {
        const std::size_t channels = m_work.empty() ? 1 : m_work.front().size();
        m_work.resize(static_cast<std::size_t>(m_active), std::vector<double>(channels));
    }
}

void OversamplerProc::Reset()
{
    for (int i = 0; i < m_active; ++i)
        m_stages[static_cast<std::size_t>(i)].Reset();
}

} // namespace Vesk::Audio::DSP::Algorithm
