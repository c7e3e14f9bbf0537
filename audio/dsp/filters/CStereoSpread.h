#pragma once

#include <cstdint>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/core/TFilterShell.h"

namespace Vesk::Audio::DSP::Filters {

// Narrows a stereo image by mixing into each channel a share of the opposite one ("Spread" in
// percent): at 100 % the signal is untouched, at 0 % both channels carry (L + R) / 2. A set-up
// with fewer than two channels passes the signal through.
class CStereoSpread : public TFilterShell<CStereoSpread> {
public:
    CStereoSpread();
    CStereoSpread(const CStereoSpread& other);
    CStereoSpread& operator=(const CStereoSpread&) = delete;
    ~CStereoSpread() override = default;

    static constexpr CFilterProductRow kProduct{"Stereo Spread", "1"};
    const IProcessInfo& GetProcessInfo() const override;
    // Takes the flagged "Spread" value at any time, whatever the sample rate.
    void SetInputProperties(const IConstFilterProperties& properties) noexcept override;

    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    void ProcessAudio(const CProcessData& data) noexcept override;

    // The crossfeed coefficient, -1 (mono) to 0 (full width), and its normalisation.
    double GetCrossfeed() const { return m_ramp[0]; }
    double GetNormalization() const { return m_normalization; }

    // Percent to coefficient units: 0.01 rounded to single precision.
    static constexpr double kPercent = static_cast<double>(0.01f);

private:
    // The steps of ProcessAudio: a steady spread on two plain channels, in place or apart
    // (false when the streams overlap otherwise), else frame by frame with the ramp.
    bool SpreadSteadyChannels(const CProcessData& data) noexcept;
    void SpreadFrames(const CProcessData& data, int32_t orders) noexcept;

    TChannelWorkArrays<double> m_work;
    // 0: the crossfeed coefficient k; 1 and 2: the per-sample increments of the two ramp orders.
    double m_ramp[3] = {0.0, 0.0, 0.0};
    double m_normalization = 1.0;
};

} // namespace Vesk::Audio::DSP::Filters
