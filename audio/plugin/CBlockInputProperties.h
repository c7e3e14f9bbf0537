#pragma once

#include <atomic>
#include <memory>

#include "audio/dsp/core/CDynamicParamsValues.h"
#include "audio/dsp/core/CFilterPropertiesVariations.h"
#include "audio/dsp/core/IFilter.h"
#include "audio/plugin/CaptureObjectFactoryKinds.h"
#include "audio/plugin/MTCaptureParamCollections.h"
#include "audio/plugin/midicontrol/CMIDIControl.h"

namespace Vesk::Audio::Plugin {

// The DSP core's input values of each block, gathered by the plug-in internals: the bound
// parameters (the face's parameter 0 is "Bypass", so DSP parameter k is bound parameter k + 1),
// the private inputs and the input strings, curves, surfaces and custom properties. Only what
// changed since the last block is marked dirty; a parameter whose metadata limits its slope moves
// by ramps over the block and keeps moving over the next blocks until it reaches its value.
//
// Threads: construction and SetupForFilter are set-up only; MarkParamChanged and MarkInputChanged
// are any thread; Collect, TakeForBlock and CommitBlock run on the audio thread (or on the
// preparing thread while the block frame is held) with the internals' state lock held, and
// allocate nothing.
class CBlockInputProperties {
public:
    using CParams = CMIDIControl::CInputParams;

    // Where the values come from; all outlive the collection.
    struct CSources {
        const std::atomic<CParams*>& boundParams;
        CMTLentInfoParams& privateInputs;
        CStringInputFactories& strings;
        CCurveInputFactories& curves;
        CSurfaceInputFactories& surfaces;
        CCustomPropertyInputFactories& customProperties;
    };

    // Set-up only: sized for the DSP core's input parameters (values at their defaults).
    CBlockInputProperties(const CSources& sources, const DSP::IFilter& dsp);
    CBlockInputProperties(const CBlockInputProperties&) = delete;
    CBlockInputProperties& operator=(const CBlockInputProperties&) = delete;

    // Set-up only (not while processing): the value sets for the DSP core's members.
    void SetupForFilter(const DSP::IFilter& dsp, int32_t reserveCount);
    // Set-up only: each parameter's largest rise and fall per sample from its "max_slope" and
    // "min_slope" metadata items (0: no limit).
    void ComputeSlopes(const DSP::IFilter& dsp, double sampleRate);
    // Set-up only: the next collection sends every value again, without ramps.
    void Restart()
    {
        m_propertiesApplied = false;
        m_rampsEnabled = false;
    }
    // Main thread: lets go of the input objects the value sets hold.
    void ReleaseValues() { m_properties.ReleaseValues(); }

    // Any thread: a bound parameter's capture object (DSP index) or any input object changed.
    void MarkParamChanged(int dspIndex) noexcept;
    void MarkInputChanged() noexcept { m_someInputChanged.store(true); }

    // With the state lock held: gathers the changed values into the end set; true when the DSP
    // core is to receive properties (something changed, triggered is set, or nothing was sent yet).
    bool Collect(bool triggered) noexcept;
    // With the state lock held, after a Collect that answered true outside a block: the end set was
    // handed to the DSP core.
    void MarkApplied() noexcept { m_propertiesApplied = true; }
    // With the state lock held, on the audio thread: collects for a block of samples and prepares
    // the ramps (or commits at once while ramps are off); the properties for the block or null.
    const DSP::IConstFilterPropertiesVariations* TakeForBlock(int samples, bool triggered) noexcept;
    // Audio thread: commits the properties after the DSP core used them.
    void CommitBlock() noexcept;
    // The audio thread when the state lock could not be taken: no properties this block.
    void SkipBlock() noexcept { m_blockHasProperties = false; }
    // Audio thread, without the state lock: whether TakeForBlock could find anything to send
    // besides a trigger (nothing sent yet, a ramp still moving, or an input changed). A change
    // that lands after the answer is taken by the next block.
    [[nodiscard]] bool HasPendingChange() const noexcept
    {
        return !m_propertiesApplied || m_stillMoving || m_someInputChanged.load(std::memory_order_acquire);
    }
    // Audio thread, without the state lock, when nothing is pending: what TakeForBlock does then.
    void SkipUnchangedBlock(int samples) noexcept
    {
        m_blockHasProperties = false;
        m_rampsEnabled = samples > 0;
    }

    [[nodiscard]] DSP::CFilterPropertiesVariations& GetVariations() { return m_properties; }
    [[nodiscard]] const Containers::IConstValueVector<double>& GetRiseSlopes() const { return m_riseSlopes; }
    [[nodiscard]] const Containers::IConstValueVector<double>& GetFallSlopes() const { return m_fallSlopes; }
    [[nodiscard]] int GetDSPParamCount() const { return m_dspParamCount; }

private:
    bool CollectParams() noexcept;
    bool CollectPrivateParams() noexcept;
    bool CollectObjects(bool all) noexcept;
    bool ContinueRamps() noexcept;
    void MarkEverythingDirty() noexcept;

    CSources m_sources;
    DSP::CDynamicParamsValues m_lastParams;
    DSP::CFilterPropertiesVariations m_properties;
    DSP::CDynamicParamsValues m_riseSlopes;
    DSP::CDynamicParamsValues m_fallSlopes;
    int m_dspParamCount;
    std::unique_ptr<std::atomic<bool>[]> m_paramChanged;
    std::atomic<bool> m_someInputChanged{false};
    bool m_propertiesApplied = false;
    bool m_rampsEnabled = false;
    bool m_stillMoving = false;
    bool m_blockHasProperties = false;
};

} // namespace Vesk::Audio::Plugin
