#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/dsp/algorithm/TFFTAnalyzer.h"
#include "audio/dsp/core/CAsyncBlockBuffer.h"
#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TFilterShell.h"
#include "framework/core/core/CDirty.h"
#include "framework/core/core/TConstrainedSplineInterpolator.h"
#include "framework/core/core/TLookupTable.h"
#include "framework/core/coreutilities/TDynamicCollection.h"
#include "framework/core/events/TCommand.h"
#include "framework/math/IFunction.h"

namespace Vesk::Audio::DSP::Filters {

// Measures the spectrum of its input on a worker and publishes, per analysed channel (or for the
// mean of all channels), "Instant Spectrum" (smoothed) and "Max Spectrum" (peak hold) as curves
// of level in dB over frequency. The audio thread only hands blocks over; new curves are built
// as reference-counted copies and swapped in under the hand-over buffer's results lock, so
// readers never see a table being written.
class CSpectrumAnalyzer : public TFilterShell<CSpectrumAnalyzer> {
public:
    using Table = Core::TLookupTable<double, Core::TConstrainedSplineInterpolator<double, double>>;
    using Analyzer = Algorithm::TFFTAnalyzer<float, double, Table>;

    struct Create {
        int32_t channels = 2;
        double minFrequency = 20.0;
        double maxFrequency = 22000.0;
        double minGain = -120.0;
        bool sumChannels = true;
        // Negative: a random phase; otherwise min(value, 1) is every analyzer's frame phase.
        double framePhase = -1.0;
        bool analyseOnlyWhileActive = true;
    };

    // What the parameters ask of the analyzers.
    struct CSettings {
        int frameLength = 0;
        int overlap = 1;
        int attack = 0;
        int release = 0;
        double absoluteThreshold = -120.0; // dB
        double relativeThreshold = 0.0;    // fraction
        double peakDecay = 0.0;            // dB per sample
    };

    explicit CSpectrumAnalyzer(const Create& create);
    CSpectrumAnalyzer(const CSpectrumAnalyzer& other);
    CSpectrumAnalyzer& operator=(const CSpectrumAnalyzer&) = delete;
    ~CSpectrumAnalyzer() override;

    static constexpr CFilterProductRow kProduct{"Spectrum Analyzer", "1.0", "Spectrum Analyzer"};
    void SetInputProperties(const IConstFilterProperties& properties) noexcept override;
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    int32_t GetTailSize() const override { return m_tail.load(std::memory_order_relaxed); }
    bool UpdateOutputData() override;
    // The worker finishes the curves between blocks.
    bool MayPublishOnItsOwn() const noexcept override { return true; }
    const FilterValues::Curves& GetOutputCurvesValues() const override { return m_curveValues; }
    FilterValues::DirtyFlags& GetOutputCurvesDirtyFlags() override { return m_curveFlags; }
    void OnProcessSkipped(int32_t samples) noexcept override;
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    void OnReset() override;
    void ProcessAudio(const CProcessData& data) noexcept override;

    // False when the rate is 0 or nothing changed; the dirty flags are left to the caller.
    static bool ComputeAnalysisSettings(const IConstFilterProperties& properties, double rate, CSettings& settings);

    bool IsSumMode() const { return m_sumMode; }
    int32_t GetAnalyzersCount() const { return m_analyzersCount.load(std::memory_order_acquire); }
    // The worker's analyzers; only while no worker runs (tests).
    const std::vector<Analyzer>& GetAnalyzers() const { return m_analyzers; }
    // The curve every channel without measurement shows.
    const Math::IFunction* GetDefaultCurve() const { return m_defaultCurve.get(); }

private:
    class CCurveValues : public Containers::IConstValueVector<const Math::IFunction*> {
    public:
        int GetCount() const override { return static_cast<int>(items.size()); }
        const Math::IFunction* GetAt(int index) const override { return items[static_cast<size_t>(index)]; }
        std::vector<const Math::IFunction*> items;
    };
    using DirtyFlags = CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty>;

    void InitCurveInfos(const Create& create);
    void InitAnalysis();
    void PrepareAnalyzer(Analyzer& analyzer, double phase) const;
    // The worker's steps for one block, in this order.
    void AnalyzeAsyncBlocks();
    void ApplyWorkerSettings();
    void AddSummedSamples(const CAsyncBlock::Streams& streams, int32_t n);
    void AddChannelSamples(const CAsyncBlock::Streams& streams, int32_t n);
    void PublishUpdatedCurves();
    void ReleasePending();
    void Wake();

    CProcessInfo m_processInfo;
    CAsyncBlockBuffer m_buffer;
    Core::TCommand<CSpectrumAnalyzer> m_command{this, &CSpectrumAnalyzer::AnalyzeAsyncBlocks};
    std::vector<Analyzer> m_analyzers;
    // Under the results lock.
    std::vector<Math::IFunction*> m_pendingInstant;
    std::vector<Math::IFunction*> m_pendingMax;
    bool m_newCurves = false;
    CCurveValues m_curveValues;
    DirtyFlags m_curveFlags;
    std::unique_ptr<Math::IFunction> m_defaultCurve;
    double m_minFrequency;
    double m_maxFrequency;
    double m_minGain;
    bool m_sumMode;
    float m_channelScale = 1.0f;
    bool m_randomPhase;
    double m_framePhase;
    bool m_analyseOnlyWhileActive;
    std::atomic<int32_t> m_tail{0};
    std::atomic<int32_t> m_analyzersCount{0};
    double m_workerRate = 0.0;
};

} // namespace Vesk::Audio::DSP::Filters
