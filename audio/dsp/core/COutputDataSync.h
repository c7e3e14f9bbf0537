#pragma once

#include <cstdint>

#include "audio/dsp/core/IOutputDataSync.h"

namespace Vesk::Audio::DSP {

// Counts processed samples against a refresh period of sample rate / refresh rate samples, so
// that outputs refresh at a fixed rate whatever the block size. Everything is 0 at
// construction, which makes every block due until both rates are set.
class COutputDataSync : public IOutputDataSync {
public:
    bool IsDue() const override { return m_counter >= m_period; }
    void Rewind(bool reset) override;
    // Keeps the counter: only the period follows the new rate.
    void SetRefreshRate(double rate) override;
    double GetRefreshRate() const override { return m_refreshRate; }

    // Restarts the cycle with a refresh due at once; with randomPhase the counter is advanced
    // by a random 0 .. period - 2 samples, so that filters set up together do not all refresh
    // on the same block.
    void SetSampleRate(bool randomPhase, double sampleRate);
    // Audio thread: inline, as it runs every block.
    void AddSamples(int32_t count) noexcept
    {
        // Saturates: a counter nobody rewinds must not wrap around to "not due". The overflow
        // test is the addition's own flag.
        int32_t sum = 0;
        if (__builtin_add_overflow(m_counter, count, &sum))
            sum = count > 0 ? INT32_MAX : INT32_MIN;
        m_counter = sum;
    }

    int32_t GetCounter() const { return m_counter; }
    int32_t GetPeriod() const { return m_period; }

private:
    int32_t ComputePeriod() const;

    int32_t m_counter = 0;
    int32_t m_period = 0;
    double m_refreshRate = 0.0;
    double m_sampleRate = 0.0;
};

} // namespace Vesk::Audio::DSP
