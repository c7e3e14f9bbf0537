#pragma once

#include <cstdint>

#include "audio/dsp/core/IFilter.h"

namespace Vesk::Audio::DSP {
class IProcessInfo;
class IIOConfiguration;
} // namespace Vesk::Audio::DSP

namespace Vesk::Audio::Plugin {

// The processor of a plug-in (Lumbra's own core or a hosted plug-in): what the effect slots of
// the DSP layer drive block by block. Only the operations the slots use are declared here; the
// plug-in layer that implements processors builds on this face.
class IAudioProcessor {
public:
    virtual const DSP::IProcessInfo& GetProcessInfo() const = 0;
    // The configuration the processor currently runs.
    virtual const DSP::IIOConfiguration& GetIOConfiguration() const = 0;
    // Samples the output keeps sounding after silent input; negative = endless.
    virtual int32_t GetTailSize() const = 0;
    virtual int32_t GetLatency() const = 0;
    virtual void Start() = 0;
    // One block; either stream vector may be null. Runs on the audio thread.
    virtual void Process(const DSP::CProcessData& data) = 0;
    virtual void Stop() = 0;
    virtual void SetBypass(bool bypass) = 0;
    virtual ~IAudioProcessor() = default;
};

} // namespace Vesk::Audio::Plugin
