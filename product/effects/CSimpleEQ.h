#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/dsp/core/CFilterChain.h"
#include "framework/math/CFunctionsComposition.h"
#include "framework/math/FunctionsLibrary.h"
#include "framework/math/TFunctionsOperation.h"

namespace Vesk::Audio::DSP::Filters {

class CButterworthHighPassFilter;
class CButterworthLowPassFilter;
class CLowShelfFilter;
class CPeakFilter;
class CHighShelfFilter;
class CGain;
class CConvolver;
class CSpectrumAnalyzer;

// The "EQ" effect: a low cut, a low shelf, n peak bands, a high shelf, a high cut and an output
// gain in series, optionally followed by an impulse-response stage (a convolver: "IR Mix",
// "IR Shift" and its impulse response) and a spectrum analyser, published as one filter. Each band
// sits out (chain bypass) while its control parameter is exactly 0: the slope of the cuts, the
// gain of the shelves and peaks, so a new equaliser passes its input untouched. Besides every
// band's "Frequency Response (Gain dB)" curve it publishes its own curve "Input SimpleEQ": the
// product of all band responses, the impulse response's spectrum and the output gain, in dB.
//
// The equaliser owns its inner filters; the chain only points to them.
class CSimpleEQ : public CFilterChain {
public:
    struct Create {
        int32_t channels = 1;
        int32_t peakBands = 3;
        bool impulseResponse = false;
        bool analysis = false;
    };

    // Set-up only (not while processing). Peak band counts below 0 count as 0.
    explicit CSimpleEQ(const Create& create);
    ~CSimpleEQ() override;
    CSimpleEQ& operator=(const CSimpleEQ&) = delete;

    // Main thread. A new equaliser with copies of every inner filter and the same stages.
    IFilter* Clone() const override;
    // Main thread. The chain's outputs, then the total response: the own curve is marked dirty
    // when any band's, the output gain's or the impulse response's linear response changed.
    bool UpdateOutputData() override;
    // The own curve is no inner filter's: any inner change may change it.
    bool HasOwnOutputData() const override { return true; }

    int32_t GetPeakBandsCount() const { return static_cast<int32_t>(m_peaks.size()); }
    bool HasImpulseResponseStage() const { return m_hasImpulseResponse; }
    bool HasAnalysisStage() const { return m_hasAnalysis; }
    // The index of "Input SimpleEQ" among the output curves.
    int32_t GetResponseCurveIndex() const { return m_responseCurve; }

private:
    using ProductOperation = Math::TFunctionsOperation<&Math::FunctionsLibrary::Product>;

    CSimpleEQ(const CSimpleEQ& other);

    // The steps of the builder, in this order.
    void Build(int32_t channels);
    void AddCut(IFilter* band, const char* prefix);
    void AddShelf(IFilter* band, const char* frequencyName, double defaultFrequency, const char* prefix);
    void AddPeaks();
    void AddStages();
    // Points the product at every band's current linear response and the dB composition at it.
    void FillTotalResponse();
    // Whether any linear response (curve 0 of every band and the gain, the convolver's
    // "Spectrum") is marked dirty; clears those marks.
    bool TakeResponseChanges();

    std::unique_ptr<CButterworthHighPassFilter> m_lowCut;
    std::unique_ptr<CLowShelfFilter> m_lowShelf;
    std::vector<std::unique_ptr<CPeakFilter>> m_peaks;
    std::unique_ptr<CHighShelfFilter> m_highShelf;
    std::unique_ptr<CButterworthLowPassFilter> m_highCut;
    std::unique_ptr<CGain> m_gain;
    std::unique_ptr<CConvolver> m_convolver;
    std::unique_ptr<CSpectrumAnalyzer> m_analyzer;
    // Destroyed first: they point into the filters above.
    ProductOperation m_totalGain;
    Math::CFunctionsComposition m_totalGainDb{2, 0};
    int32_t m_responseCurve = -1;
    bool m_hasImpulseResponse = false;
    bool m_hasAnalysis = false;
};

} // namespace Vesk::Audio::DSP::Filters
