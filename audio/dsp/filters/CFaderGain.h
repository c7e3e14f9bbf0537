#pragma once

#include <cstdint>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/DenormalGuard.h"
#include "audio/dsp/core/TFilterShell.h"
#include "audio/dsp/filters/TRampedGainFilter.h"

namespace Vesk::Audio::DSP::Filters {

// Ramps in linear gain: a ramp rate is an increment per sample.
struct CLinearGainLaw {
    using Value = double;
    static constexpr double kNoStep = 0.0;
    static double StepOfRate(double rate) { return FlushTinyDouble(rate); }
    static void Advance(double& value, double step) { value += step; }
    static float Apply(float sample, double gain) { return static_cast<float>(static_cast<double>(sample) * gain); }
};

// The gain stage behind every mixer fader. Its parameter "Gain" holds a linear gain (0 to
// 10^(maximum/20)), shown in decibels with "-oo" for silence, and maps onto a fader taper:
// linear in amplitude below the knee position, linear in decibels above it. Ramps are
// additive in linear gain.
class CFaderGain : public TFilterShell<CFaderGain, TRampedGainFilter<CLinearGainLaw>> {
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

    static constexpr CFilterProductRow kProduct{"Fader Gain", "1.0"};

    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
};

} // namespace Vesk::Audio::DSP::Filters
