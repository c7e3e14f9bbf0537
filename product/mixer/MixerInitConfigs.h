#pragma once

// The two channel-count adapters of the mixer's inner items: a hard-wired item keeps its own
// channel counts whatever its owner offers; a stereo item keeps them too, held at two. Stateless:
// any thread.

#include "audio/dsp/core/IAudioInitConfig.h"

namespace PluginsFilters {

class CHardWiredInitConfig : public Vesk::Audio::DSP::IAudioInitConfig {
public:
    Vesk::Audio::DSP::CAudioInitInfo Adapt(const Vesk::Audio::DSP::IProcessInfo& processInfo,
                                           const Vesk::Audio::DSP::CAudioInitInfo& requested) const override;
    // The shared instance the mixer hands to its items.
    static CHardWiredInitConfig* Get();
};

class CStereoIOAudioInitConfig : public Vesk::Audio::DSP::IAudioInitConfig {
public:
    Vesk::Audio::DSP::CAudioInitInfo Adapt(const Vesk::Audio::DSP::IProcessInfo& processInfo,
                                           const Vesk::Audio::DSP::CAudioInitInfo& requested) const override;
    static CStereoIOAudioInitConfig* Get();
};

} // namespace PluginsFilters
