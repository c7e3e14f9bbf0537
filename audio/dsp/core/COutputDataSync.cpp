#include "audio/dsp/core/COutputDataSync.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/core/system/CRandomState.h"

namespace Vesk::Audio::DSP {

namespace {

// Each thread draws from its own generator, seeded on its first use there.
System::CRandomState& ThreadRandomState()
{
    thread_local System::CRandomState state;
    thread_local bool seeded = false;
    if (!seeded) {
        System::SeedRandomEngine(state);
        seeded = true;
    }
    return state;
}

} // namespace

void COutputDataSync::Rewind(bool reset)
{
    if (!reset && m_period != 0)
        m_counter %= m_period;
    else
        m_counter = 0;
}

// sample rate / refresh rate truncated toward zero, saturated into an int32; a rate of 0 (or a
// quotient that is not a number) gives 0: due every block.
int32_t COutputDataSync::ComputePeriod() const
{
    if (m_refreshRate == 0.0)
        return 0;
    const double period = std::trunc(m_sampleRate / m_refreshRate);
    if (std::isnan(period))
        return 0;
    if (period >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (period <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(period);
}

void COutputDataSync::SetRefreshRate(double rate)
{
    m_refreshRate = rate;
    m_period = ComputePeriod();
}

void COutputDataSync::SetSampleRate(bool randomPhase, double sampleRate)
{
    m_sampleRate = sampleRate;
    if (m_refreshRate == 0.0) {
        m_counter = 0;
        m_period = 0;
        return;
    }
    m_period = ComputePeriod();
    m_counter = m_period;
    if (randomPhase && m_period > 1)
        m_counter += System::RandomInt(ThreadRandomState(), 0, m_period - 1);
}

} // namespace Vesk::Audio::DSP
