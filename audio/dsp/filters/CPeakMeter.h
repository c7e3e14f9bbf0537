#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/dsp/core/CAsyncBlockBuffer.h"
#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CParamsValues.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TFilterShell.h"
#include "framework/core/events/TCommand.h"

namespace Vesk::Audio::DSP::Filters {

// Measures every channel that passes it and publishes four output parameters per channel: the
// peak with attack, hold and release ballistics ("Peak"), a peak-hold that stays a while and then
// falls at a fixed rate in dB per second ("Peak Hold"), the highest level since the last reset
// ("Peak Max") and a latched clip indication ("Clipped"). A pure sink.
//
// With four or more channels the measuring runs on a worker of the default pool: the audio thread
// only hands blocks over, and the worker publishes into one half of a double-buffered snapshot
// and switches halves under the hand-over buffer's results lock.
class CPeakMeter : public TFilterShell<CPeakMeter> {
public:
    struct Create {
        int32_t channels = 2;
        double floor = -60.0;        // dB
        double ceiling = 0.0;        // dB, of "Peak" and "Peak Hold"
        double peakMaxCeiling = 0.0; // dB, of "Peak Max"
        bool privateOutputs = true;
        bool resetWhenInactive = true; // a block with connection flag 0 resets instead
    };

    struct CChannelPeak {
        int32_t counter = 0;
        double value = 0.0;
        bool clip = false;
        double maximum = 0.0;
    };
    struct CChannelHold {
        int32_t counter = 0;
        double value = 0.0;
    };
    struct CMeterSnapshot {
        double peak = 0.0;
        double maximum = 0.0;
        double hold = 0.0;
        bool clip = false;
    };

    // Measuring moves to a worker from this many channels on.
    static constexpr int32_t kWorkerChannels = 4;

    explicit CPeakMeter(const Create& create);
    CPeakMeter(const CPeakMeter& other);
    CPeakMeter& operator=(const CPeakMeter&) = delete;
    ~CPeakMeter() override;

    static constexpr CFilterProductRow kProduct{"Peak Meter", "1.0", "Peak Level Meter"};
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    void SetInputProperties(const IConstFilterProperties& properties) noexcept override;
    int32_t GetTailSize() const override { return m_tail.load(std::memory_order_relaxed); }
    // Also while a level measured here is above the floor and still falls: the tail counts a fall
    // from the ceiling, and a sum of channels may have gone above it. Audio thread: no
    // allocation, no lock.
    bool NeedsProcessing(const CProcessData& data) const noexcept override;
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    void OnReset() override;
    void ProcessAudio(const CProcessData& data) noexcept override;
    // The values from the last block's measures; true only when one of them moved since the
    // last update (or a set-up wrote them), so that an owner copies them only then.
    bool UpdateOutputParams() override;
    // A meter of many channels measures on a worker, which moves the values between blocks.
    bool MayPublishOnItsOwn() const noexcept override { return m_channels >= kWorkerChannels; }
    const FilterValues::Params& GetOutputParamsValues() const override;
    const FilterValues::Params& GetPrivateOutputParamsValues() const override;

    // Builds 4 x n output infos from the four templates, suffixing the channel number from 1 for
    // n >= 2 ("Peak(1)"); n <= 0 empties the list.
    static void BuildChannelOutputInfos(const DataModel::Objects::IConstParamInfo* templates[4], ParamInfos& target, int32_t n,
                                        const char* open, const char* close);

    bool HasWorker() const { return HasWorkerTask(); }
    const std::vector<CChannelPeak>& GetPeakStates() const { return m_peaks; }
    const std::vector<CChannelHold>& GetHoldStates() const { return m_holds; }
    double GetReleaseCoefficient() const { return m_releaseCoefficient; }
    double GetAttackCoefficient() const { return m_attackCoefficient; }
    int32_t GetHoldLength() const { return m_holdLength; }
    int32_t GetReleaseLength() const { return m_releaseLength; }
    double GetHoldReleaseCoefficient() const { return m_holdReleaseCoefficient; }
    int32_t GetMeterHoldLength() const { return m_meterHoldLength; }

protected:
    // The worker task's body (tests wrap it to hold the worker back).
    virtual void WorkerCommand() { ProcessAsyncBlocks(); }
    // Stops the worker task (waiting for a run in progress); the next set-up starts a new one.
    void ReleaseWorker()
    {
        if (m_buffer)
            m_buffer->ReleaseWorkerTask();
    }

private:
    // The four output descriptions per channel for the ranges and channels create gives.
    static void BuildOutputInfos(const Create& create, ParamInfos& target);
    // Those of a meter of the default ranges with one or two channels (every meter of a mixer),
    // made once per module; null for any other meter, which builds its own.
    static const ParamInfos* DefaultRangeOutputInfos(const Create& create);
    [[nodiscard]] bool HasWorkerTask() const noexcept { return m_buffer != nullptr && m_buffer->HasWorkerTask(); }
    void UpdateBallistics(const IConstFilterProperties& properties);
    void MeasureBlock(const IAudioStreamVector& inputs, int32_t n);
    void ProcessAsyncBlocks();
    void Publish(int32_t half);
    void ResetLevels();
    // True when a value moved.
    [[nodiscard]] bool ComputeFromSnapshot();
    // Whether a level measured on the audio thread has yet to fall to the floor.
    bool IsFallingToTheFloor() const noexcept;

    CProcessInfo m_processInfo;
    // The hand-over to the worker, made by the first set-up that measures there (a meter of
    // fewer channels, every meter of a stereo mixer, has none).
    std::unique_ptr<CAsyncBlockBuffer> m_buffer;
    Core::TCommand<CPeakMeter> m_command{this, &CPeakMeter::WorkerCommand};
    double m_releaseCoefficient = 0.0;
    double m_attackCoefficient = 0.0;
    int32_t m_holdLength = 0;
    int32_t m_releaseLength = 0;
    std::vector<CChannelPeak> m_peaks;
    double m_holdReleaseCoefficient = 1.0;
    double m_holdAttackCoefficient = 0.0;
    int32_t m_meterHoldLength = 0;
    int32_t m_holdFallLength = 0;
    std::vector<CChannelHold> m_holds;
    bool m_clipReset = false;
    bool m_maxReset = false;
    bool m_resetWhenInactive = true;
    std::vector<CMeterSnapshot> m_snapshot;
    int32_t m_currentHalf = 0;
    double m_floor = -60.0;
    double m_floorLinear = 0.001; // the floor as a linear magnitude
    double m_ceiling = 0.0;
    double m_peakMaxCeiling = 0.0;
    CParamsValues m_outputValues;
    // A set-up wrote the values, not an update: the next update answers that they moved.
    bool m_valuesWrittenAside = true;
    int32_t m_channels = 0;      // channels of the last set-up
    int32_t m_builtChannels = 0; // channels of the output table
    double m_rate = 0.0;         // the set-up's rate, for the ballistics
    // Every level and counter is zero, as a reset leaves them (a measure may have moved them).
    bool m_levelsAtRest = false;
    // Without a worker: a count of the writes into the snapshot, and the count the output values
    // were last computed for.
    uint32_t m_snapshotRevision = 0;
    uint32_t m_computedRevision = ~uint32_t{0};
    std::atomic<int32_t> m_tail{0};
};

} // namespace Vesk::Audio::DSP::Filters
