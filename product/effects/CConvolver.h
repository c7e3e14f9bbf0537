#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/dsp/core/CAsyncBlockBuffer.h"
#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CDynamicAudioStream.h"
#include "audio/dsp/core/CParamsValues.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/IAudioData.h"
#include "audio/dsp/core/TFilterShell.h"
#include "audio/dsp/filters/CConvolverProcessCommand.h"
#include "framework/core/core/CDirty.h"
#include "framework/core/coreutilities/TDynamicCollection.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/IWorkerTask.h"

namespace fftconvolver {
class TwoStageFFTConvolver;
}

namespace Vesk::System {
class CWorkerThreadsPool;
}

namespace Vesk::Audio {
class CAudioData;
}

namespace Vesk::Math {
class IFunction;
}

namespace Vesk::Audio::DSP::Filters {

// The "Convolver" effect: every channel convolved with an impulse response (IR) taken from an
// audio-data custom property, shaped by eleven parameters (pitch shift, start, length, reverse,
// fades, normalisation, gain, wet/dry mix) and crossfaded over "IR Crossfade" when it changes.
//
// Threads. A worker of the default pool prepares the IR (resampling, trimming, scaling, fading,
// the partitioned convolvers, the waveform and spectrum curves) and hands the results over under
// the hand-over lock, which both sides hold only for pointer copies; the audio thread only tries
// that lock, so a busy worker delays a new IR by a block and never stalls processing. The audio
// thread swaps convolvers in, crossfades from the previous set and runs the channels (in
// parallel on the shared pool at long blocks, where that pays for the hand-off). Nothing is allocated or freed on the audio
// thread: sets it drops go back to the worker for deletion. In offline mode the preparation runs on the rendering thread itself,
// so a property change is heard from the next block on, and it waits for a worker run in progress at most kOfflineWaitBound.
class CConvolver : public TFilterShell<CConvolver> {
public:
    enum EParam {
        kMixParam,
        kShiftParam,
        kNormalizeParam,
        kGainParam,
        kReverseParam,
        kStartParam,
        kLengthParam,
        kFadeInParam,
        kFadeInRateParam,
        kFadeOutParam,
        kFadeOutRateParam,
        kCrossfadeParam,
        kParamsCount
    };
    enum EOutputParam { kIRLengthOutput, kIRMaxValueOutput, kOutputParamsCount };
    enum ECurve { kWaveformCurve, kSpectrumCurve, kCurvesCount };
    enum ENormalize { kNormalizeNone, kNormalizeEnergy, kNormalizeAmplitude };

    // How long an offline preparation waits for a worker run in progress before it leaves the
    // change to that worker.
    static constexpr std::chrono::seconds kOfflineWaitBound{20};

    // What the worker reads, converted from the params.
    struct CSettings {
        double shiftFactor = 1.0;
        double mix = 1.0;
        double start = 0.0;
        double length = 1.0;
        double fadeIn = 0.0;
        double fadeInRate = 0.0;
        double fadeOut = 0.0;
        double fadeOutRate = 0.0;
        int normalize = kNormalizeEnergy;
        float gain = 1.0f;
        bool reverse = false;
    };

    explicit CConvolver(int32_t channels);
    // Same channels, process info, output values and flags; no IR until its properties are applied.
    CConvolver(const CConvolver& other);
    CConvolver& operator=(const CConvolver&) = delete;
    ~CConvolver() override;

    static constexpr CFilterProductRow kProduct{"Convolver", "1.0"};
    // Any thread that applies properties (the audio thread included when variations carry them).
    void SetInputProperties(const IConstFilterProperties& properties) noexcept override;
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    // The longest effective IR length of the current set, in samples. Any thread.
    int32_t GetTailSize() const override { return m_tail.load(std::memory_order_relaxed); }
    // Audio thread: no allocation; tries the hand-over lock (false when it is busy), and only
    // after a change.
    bool UpdateOutputParams() override;
    // Audio thread: no allocation; tries the hand-over lock, and only after a change.
    bool UpdateOutputData() override;
    // The response is loaded and its curve made on a worker.
    bool MayPublishOnItsOwn() const noexcept override { return true; }
    const FilterValues::Params& GetPrivateOutputParamsValues() const override { return m_outputValues; }
    const FilterValues::Curves& GetOutputCurvesValues() const override { return m_curveValues; }
    FilterValues::DirtyFlags& GetOutputCurvesDirtyFlags() override { return m_curveFlags; }
    // Audio thread: no allocation, no lock.
    void OnProcessSkipped(int32_t) noexcept override {}
    // Set-up only (not while processing).
    void OnSetupChanged(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    // Set-up only (not while processing).
    void OnReset() override;
    // Audio thread: no allocation, no lock (the hand-over lock is only tried).
    void ProcessAudio(const CProcessData& data) noexcept override;

    // The preparation task's operation (a worker of the default pool): prepares the IR from the
    // properties handed over. Serialised with offline preparations.
    void PrepareImpulseResponse();

    // Set-up only (not while processing): the pools of the preparation and of the per-channel
    // work (null: the default and the shared pool). Takes effect at the next set-up change.
    void SetWorkerPools(System::CWorkerThreadsPool* preparation, System::CWorkerThreadsPool* processing);

    [[nodiscard]] static CSettings ReadSettings(const Containers::IConstValueVector<double>& params);

    // Inspection (tests).
    float GetCrossfadePosition() const { return m_crossfadePosition.load(std::memory_order_relaxed); }
    float GetCrossfadeStep() const { return m_crossfadeStep.load(std::memory_order_relaxed); }
    int32_t GetChannelsCount() const { return m_channels; }

private:
    using Convolvers = std::vector<fftconvolver::TwoStageFFTConvolver*>;
    using DirtyFlags = CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty>;
    class CCurveValues : public Containers::IConstValueVector<const Math::IFunction*> {
    public:
        int GetCount() const override { return static_cast<int>(items.size()); }
        const Math::IFunction* GetAt(int index) const override { return items[static_cast<size_t>(index)]; }
        std::vector<const Math::IFunction*> items;
    };
    // What one preparation makes, before it is handed over.
    // Owns what it holds until the hand-over takes it.
    struct CPrepared {
        CPrepared() = default;
        CPrepared(const CPrepared&) = delete;
        CPrepared& operator=(const CPrepared&) = delete;
        ~CPrepared();

        Convolvers convolvers;
        Math::IFunction* waveform = nullptr;
        Math::IFunction* spectrum = nullptr;
        int64_t length = 0;
        double maxValue = 0.0;
        size_t longest = 0; // the longest effective channel length
    };

    void InitInfos();
    // Param application: true when the IR must be prepared again.
    bool ApplyProperties(const IConstFilterProperties& properties);
    void UpdateCrossfadeStep(const IConstFilterProperties& properties);
    // Wakes the preparation; offline it runs here instead.
    void RequestPreparation();
    void RunPreparationHere();
    // Waits until no other preparation runs (at most kOfflineWaitBound when bounded); false
    // when the bound passed.
    [[nodiscard]] bool BeginPreparation(bool bounded);
    void EndPreparation();
    // Between BeginPreparation and EndPreparation.
    void PrepareLocked();
    void RestartPreparationTask();

    // Preparation steps (worker).
    void PrepareFromProperties();
    void Prepare(const IAudioData* ir, PropertyValueItem* value, const CSettings& settings);
    void BuildConvolvers(const IAudioData* data, CPrepared& prepared) const;
    void BuildDisplays(const IAudioData* data, std::unique_ptr<CAudioData>& copy, PropertyValueItem* value,
                       CPrepared& prepared) const;
    void HandOver(CPrepared& prepared);
    void DeleteRetired();

    // Audio-thread steps.
    void HandleVariations(const CProcessData& data) noexcept;
    void TakePrepared() noexcept;
    void ProcessChunk(const CProcessData& data, int32_t offset, int32_t n) noexcept;
    void RunCommands(int32_t count) noexcept;
    void SetChannelViews(const CProcessData& data, int32_t channel, int32_t offset, int32_t n) noexcept;

    // Set-up steps.
    void ReleaseChannelTasks();
    void ResizeChannelWork(int32_t channels);
    void DeleteSet(Convolvers& set);
    void ReleasePendingDisplays();
    // Audio thread or set-up.
    void UpdateTail() noexcept;

    int32_t m_channels;
    CProcessInfo m_processInfo;
    CAsyncBlockBuffer m_buffer;
    Core::TCommand<CConvolver> m_command{this, &CConvolver::PrepareImpulseResponse};
    System::CWorkerThreadsPool* m_preparationPool = nullptr;
    System::CWorkerThreadsPool* m_processingPool = nullptr;
    // Serialises preparations (a worker run and an offline run on the rendering thread).
    std::mutex m_prepareLock;
    std::condition_variable m_prepareIdle;
    bool m_preparing = false;

    // Audio side.
    Convolvers m_sets[2];
    int m_currentSet = 0;
    std::atomic<float> m_crossfadePosition{1.0f};
    std::atomic<float> m_crossfadeStep{0.0f};
    uint64_t m_generation = 0;
    bool m_processedAudio = false;
    std::atomic<bool> m_offline{false};
    double m_rate = 0.0;
    int32_t m_blockSize = 512;
    std::atomic<int32_t> m_tail{0};
    std::vector<CDynamicAudioStream> m_workStreams;   // two per channel
    std::vector<CDynamicAudioStream> m_inputCopies;   // one per channel, for strided inputs
    std::vector<CAudioStream> m_inputViews;           // one per channel
    std::vector<CAudioStream> m_outputViews;          // one per channel
    std::vector<CConvolverProcessCommand> m_commands; // two per channel
    std::vector<std::unique_ptr<System::IWaitablePoolWorkerTask>> m_tasks;
    std::vector<char> m_triggered;

    // Hand-over state, under the hand-over lock (the buffer's results lock).
    Convolvers m_pending;
    Convolvers m_retired; // dropped by the audio side, deleted by the worker
    Math::IFunction* m_retiredDisplays[kCurvesCount] = {};
    uint64_t m_pendingGeneration = 0;
    Math::IFunction* m_pendingWaveform = nullptr;
    Math::IFunction* m_pendingSpectrum = nullptr;
    int64_t m_irLength = 0;
    double m_irMaxValue = 0.0;
    // Counts the changes of what the outputs show (the hand-over's values and displays, the
    // sample rate): a refresh that finds the count it last took leaves the hand-over lock alone.
    std::atomic<uint32_t> m_outputsChange{1};

    // Outputs, with the change counts the output params and the displays were last taken at
    // (the thread of the output refresh).
    CParamsValues m_outputValues{kOutputParamsCount};
    uint32_t m_paramsChangeTaken = 0;
    uint32_t m_displaysChangeTaken = 0;
    CCurveValues m_curveValues;
    DirtyFlags m_curveFlags{kCurvesCount};
    std::unique_ptr<Math::IFunction> m_constantWaveform;
    std::unique_ptr<Math::IFunction> m_constantSpectrum;
};

} // namespace Vesk::Audio::DSP::Filters
