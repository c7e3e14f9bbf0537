#pragma once

#include <cstdint>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CParamsValues.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/SampleFrameDriver.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/filters/FrameLoop.h"
#include "product/effects/CLFOTempoSync.h"
#include "product/effects/DelayEffectParams.h"
#include "product/effects/EffectParamRows.h"
#include "product/effects/ModulationLFO.h"
#include "product/effects/SyncDivisions.h"

namespace Vesk::Audio::DSP::Filters {

// The frame of an LFO effect (chorus, flanger, phaser, tremolo, sweep filter): a leaf filter for
// up to n channels that processes min(inputs, outputs) of them, one frame at a time, with its
// processing values in a set of kSlots doubles (set 0 current, sets 1 and 2 the per-sample steps
// of a ramped block; the gain slot steps by a ratio, every other slot by addition), a tempo-sync
// record and the published "LFO" output.
//
// Derived supplies: the slots kRateSlot, kSyncRateSlot, kSpreadSlot, kSyncSlot, kDephaseSlot and
// kGainSlot; kPhaseConstant (the cycle fraction added to -Dephase when synced) and kOutputSign
// (the sign of the published table value); ConvertParams(values, set); Recompute();
// ProcessFrame(frame); StartBlock() (after the tempo sync, before the frames); WrapLFOs(); and
// LeadLFO() (channel 0's running LFO; only called with at least one channel).
template <class Derived, int kSlots>
class TModulationEffect : public CBaseCoreDSPFilter {
public:
    struct Config {
        int32_t channels = 2;
    };

    explicit TModulationEffect(int32_t channels)
        : m_work(channels > 0 ? channels : 0, channels > 0 ? channels : 0, 0),
          m_processInfo(CProcessInfo::CreateForChannels(channels > 0 ? channels : 0))
    {
        AssignParamInfos(m_outputPrivateParams, SharedParamInfos<kLFOOutputRows>());
    }
    TModulationEffect(const TModulationEffect& other) = default;
    TModulationEffect& operator=(const TModulationEffect&) = delete;
    ~TModulationEffect() override = default;

    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    const FilterValues::Params& GetPrivateOutputParamsValues() const override { return m_outputValues; }

    // Ignored while the sample rate is 0.
    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override
    {
        if (m_sampleRate == 0.0)
            return;
        Self().ConvertParams(values, m_sets[0]);
        Self().Recompute();
    }

    // The LFO value of channel 0 at its current position, 50 without channels.
    void ComputeOutputParams() override
    {
        double value = 50.0;
        if (m_processed > 0) {
            const double* set = m_sets[0];
            value = ModulationLFO::OutputPercent(Self().LeadLFO(), set[Derived::kSyncSlot], m_sync.GetSmoothedOffset(),
                                                 Derived::kPhaseConstant + set[Derived::kDephaseSlot], Derived::kOutputSign);
        }
        m_outputValues.SetValue(0, value);
    }

    // Audio thread: no allocation, no lock. The block order of every LFO effect: start
    // properties and steps, the tempo sync (a new quarter-note rate recomputes the
    // increments), the frames (steps and a recompute after each one), end properties, and the
    // LFO positions wrapped into their tables.
    void ProcessAudio(const CProcessData& data) noexcept override
    {
        if (!SampleFrame::HasStreams(data, m_inputsCount, m_outputsCount))
            return;
        int orders = 0;
        if (data.variations != nullptr) {
            SetInputProperties(data.variations->GetStartProperties());
            orders = SampleFrame::RampOrders(*data.variations);
            const auto& ramps = data.variations->GetRampRates(kParamsKind);
            for (int k = 0; k < orders; ++k)
                Self().ConvertParams(ramps.GetAt(k), m_sets[k + 1]);
        }
        SampleFrame::BindStreams(m_work, data, m_inputsCount, m_outputsCount);
        FollowTempo(data.transport);
        Self().StartBlock();
        RunFrames(data.samplesCount, orders);
        if (data.variations != nullptr)
            SetInputProperties(data.variations->GetEndProperties());
        Self().WrapLFOs();
    }

    const CLFOTempoSync& GetTempoSync() const { return m_sync; }
    // Set 0 of the processing values (slot order of the effect).
    const double* GetValues() const { return m_sets[0]; }

protected:
    // Set-up only (not while processing). Sizes the frame and returns the number of channels
    // processed (min(inputs, outputs)); the sync glide follows the rate.
    int32_t SetupFrame(double sampleRate)
    {
        SizeChannelWork(m_work, m_inputsCount, m_outputsCount);
        m_processed = m_inputsCount < m_outputsCount ? m_inputsCount : m_outputsCount;
        m_sync.SetSampleRate(sampleRate);
        return m_processed;
    }

    // Audio thread: no allocation, no lock. The LFO frequency in Hz: the synced division at
    // the host's tempo with "Sync" on, else "Rate".
    double LFOFrequency() const noexcept
    {
        const double* set = m_sets[0];
        return set[Derived::kSyncSlot] > 0.5 ? SyncedFrequency(set[Derived::kSyncRateSlot], m_sync.GetQuarterNotesPerSecond())
                                             : set[Derived::kRateSlot];
    }

    // Audio thread: no allocation, no lock. Places channel i's LFO (frequency and spread share).
    void PlaceLFO(Algorithm::CLFO& lfo, int32_t i, double frequency, ModulationLFO::ESpreadPrecision precision) noexcept
    {
        const double* set = m_sets[0];
        const double phase = set[Derived::kSyncSlot] * (Derived::kPhaseConstant + set[Derived::kDephaseSlot]);
        ModulationLFO::Place(lfo, i, m_processed, frequency, m_sampleRate, set[Derived::kSpreadSlot], phase, precision);
    }

    // Audio thread: no allocation, no lock. The glided sync offset in samples as the frame's
    // LFO reads apply it (0 with Sync off).
    double SyncShift() const noexcept { return m_sync.GetSmoothedOffset() * m_sets[0][Derived::kSyncSlot]; }

    double m_sets[3][kSlots] = {};
    int32_t m_processed = 0;
    CLFOTempoSync m_sync;

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
    const Derived& Self() const { return static_cast<const Derived&>(*this); }

    void FollowTempo(const ITransportInfo* transport) noexcept
    {
        if (m_processed <= 0)
            return;
        const double position = Self().LeadLFO().GetCycleTime(0.0);
        if (m_sync.Update(transport, m_sampleRate, position, NearestSyncDivisionRate(m_sets[0][Derived::kSyncRateSlot])))
            Self().Recompute();
    }

    void RunFrames(int32_t samples, int orders) noexcept
    {
        double* frame = m_work.GetValues().GetData();
        for (int32_t i = 0; i < samples; ++i) {
            SampleFrame::ReadFrame(m_work, frame, m_inputsCount, m_outputsCount);
            Self().ProcessFrame(frame);
            SampleFrame::WriteFrame(m_work, frame, m_outputsCount);
            if (orders > 0) {
                SampleFrame::AdvanceSlotSets(m_sets, orders, Derived::kGainSlot);
                Self().Recompute();
            }
        }
    }

    TChannelWorkArrays<double> m_work;
    CProcessInfo m_processInfo;
    CParamsValues m_outputValues{1};
};

} // namespace Vesk::Audio::DSP::Filters
