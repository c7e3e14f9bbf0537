#pragma once

#include <cstdint>

#include "audio/dsp/core/IAudioInitConfig.h"

namespace Vesk::Audio::DSP {

// The automatic adapter: enforces minimum channel counts, gives processors with side-chain
// inputs or auxiliary outputs a bus layout that fits, reduces a layout the processor cannot
// widen, and turns a mono-in, stereo-out request into stereo.
class CAutoAudioIOMapper : public IAudioInitConfig {
public:
    // inner is applied first; it is not owned (copies share it, its owner keeps it alive).
    CAutoAudioIOMapper(int32_t minInputs = 0, int32_t minOutputs = 0, const IAudioInitConfig* inner = nullptr)
        : m_minInputs(minInputs), m_minOutputs(minOutputs), m_inner(inner)
    {
    }

    CAudioInitInfo Adapt(const IProcessInfo& processInfo, const CAudioInitInfo& requested) const override;

    int32_t GetMinInputsCount() const { return m_minInputs; }
    int32_t GetMinOutputsCount() const { return m_minOutputs; }
    const IAudioInitConfig* GetInner() const { return m_inner; }

private:
    int32_t m_minInputs;
    int32_t m_minOutputs;
    const IAudioInitConfig* m_inner;
};

} // namespace Vesk::Audio::DSP
