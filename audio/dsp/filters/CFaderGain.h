#pragma once

#include <cstdint>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TChannelWorkArrays.h"

namespace Vesk::Audio::DSP::Filters {

// The gain stage behind every mixer fader. Its parameter "Gain" holds a linear gain (0 to
// 10^(maximum/20)), shown in decibels with "-oo" for silence, and maps onto a fader taper:
// linear in amplitude below the knee position, linear in decibels above it. Ramps are
// additive in linear gain.
class CFaderGain : public CBaseCoreDSPFilter {
public:
    // The construction record; the defaults are the values every mixer fader uses.
    struct Create {
        int32_t channels = 1;
        double kneePosition = 0.125; // 0..1
        double kneeGain = -50.0;     // dB at the knee position
        double maxGain = 20.0;       // dB at the top of the travel
    };

    explicit CFaderGain(const Create& create);
    CFaderGain(const CFaderGain& other);
    CFaderGain& operator=(const CFaderGain&) = delete;
    ~CFaderGain() override = default;

    IFilter* Clone() const override { return new CFaderGain(*this); }
    const IConstFilterProductInfo& GetProductInfo() const override;
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }

    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    void ProcessAudio(const CProcessData& data) noexcept override;

    // The linear gain applied to the next sample frame.
    double GetCurrentGain() const { return m_ramp[0]; }

private:
    TChannelWorkArrays<float> m_work;
    // 0: the current linear gain; 1 and 2: the per-sample increments of the two ramp orders.
    double m_ramp[3] = {1.0, 0.0, 0.0};
    CProcessInfo m_processInfo;
};

} // namespace Vesk::Audio::DSP::Filters
