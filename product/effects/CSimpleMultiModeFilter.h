#pragma once

#include "audio/dsp/core/TFilterShell.h"
#include "audio/dsp/filters/CBiquadFilter.h"

namespace Vesk::Audio::DSP::Filters {

// The "Filter" effect: one section per channel whose "Type" selects low-pass,
// high-pass, band-pass or notch, at "Freq" with a "Resonance" in percent that
// sharpens the section and sets an output gain keeping the loudness roughly
// even. Design values (all stepping by addition): the type t, w = 2 pi Freq /
// rate and r = Resonance / 100; a ramped type picks its mode by rounding. The
// published response includes the output gain. Processing follows
// CBiquadFilter.
class CSimpleMultiModeFilter : public TFilterShell<CSimpleMultiModeFilter, TBiquadDesignFilter<CSimpleMultiModeFilter, 3, 0u>> {
public:
    enum EMode {
        kLowPass = 0,
        kHighPass = 1,
        kBandPass = 2,
        kNotch = 3,
    };

    explicit CSimpleMultiModeFilter(const Create& create);
    CSimpleMultiModeFilter(const CSimpleMultiModeFilter& other) = default;
    ~CSimpleMultiModeFilter() override = default;

    static constexpr CFilterProductRow kProduct{"Filter", "1.0"};
    // Audio thread: no allocation, no lock.
    void ProcessAudio(const CProcessData& data) noexcept override;

    static void ComputeDesignValues(const Containers::IConstValueVector<double>& values, double invSampleRate, double design[3]);
    // Audio thread: no allocation, no lock.
    void DesignCoefficients() noexcept;

    // The section, then the output gain (the memories hold the result without
    // it).
    void ProcessFrame(double* frame) noexcept
    {
        CBiquadFilter::ProcessFrame(frame);
        const int32_t count = m_states.GetCount();
        for (int32_t c = 0; c < count; ++c)
            frame[c] *= m_outputGain;
    }

    double GetOutputGain() const { return m_outputGain; }
    // The mode of a type value: rounded, held within 0 .. 3.
    [[nodiscard]] static EMode ModeOf(double type) noexcept;

private:
    double m_outputGain = 1.0;
};

} // namespace Vesk::Audio::DSP::Filters
