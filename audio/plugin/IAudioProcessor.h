#pragma once

#include <cstdint>

#include "audio/dsp/core/IFilter.h"
#include "audio/plugin/CaptureObjectFactoryKinds.h"
#include "audio/plugin/ProcessSetup.h"
#include "framework/core/containers/IVector.h"
#include "framework/datamodel/TICaptureObject.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::Core {
class IEventProvider;
}

namespace Vesk::Audio::DSP {
class IProcessInfo;
class IIOConfiguration;
} // namespace Vesk::Audio::DSP

namespace Vesk::Audio::Plugin {

// The processor of a plug-in (Lumbra's own core or a hosted plug-in): what effect slots prepare
// and drive block by block. Prepare, Start, Stop and Reset are set-up calls; Process runs on the
// audio thread; the bypass and parameter setters may come from any thread.
class IAudioProcessor {
public:
    using CParamsVector = Containers::IVector<DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>>;

    // Any thread.
    virtual const DSP::IProcessInfo& GetProcessInfo() const = 0;
    // The configuration the processor currently runs. Any thread.
    virtual const DSP::IIOConfiguration& GetIOConfiguration() const = 0;
    // Samples the output keeps sounding after silent input; negative = endless. Any thread.
    virtual int32_t GetTailSize() const = 0;
    // Any thread.
    virtual int32_t GetLatency() const = 0;
    // Set-up only (not while processing).
    virtual void Prepare(const ProcessSetup& setup, double sampleRate) = 0;
    // Set-up only (not while processing).
    virtual void Start() = 0;
    // One block; either stream vector may be null.
    // Audio thread: no allocation, no lock.
    virtual void Process(const DSP::CProcessData& data) noexcept = 0;
    // Set-up only (not while processing).
    virtual void Reset() = 0;
    // Set-up only (not while processing).
    virtual void Stop() = 0;
    // Any thread.
    virtual void SetBypass(bool bypass) = 0;
    // Any thread.
    virtual bool IsBypassed() const = 0;
    // Fired (on the thread that changed it) when the bypass state changes; null when the
    // processor has no such event. Any thread.
    virtual Core::IEventProvider* GetBypassEvents() = 0;
    // Sets parameter index to a normalised value; out-of-range indexes are ignored. Any thread.
    virtual void SetParamValue(int32_t index, double value) = 0;
    // The parameters as the host sees them, in SetParamValue's order; null when the processor
    // publishes none. Any thread.
    virtual CParamsVector* GetParams() { return nullptr; }
    virtual const CParamsVector* GetParams() const { return nullptr; }
    // The input strings of a Lumbra plug-in core; null for other processors. Any thread.
    virtual CStringInputFactories* GetStrings() { return nullptr; }
    virtual const CStringInputFactories* GetStrings() const { return nullptr; }
    virtual ~IAudioProcessor() = default;
};

} // namespace Vesk::Audio::Plugin
