#pragma once

#include "audio/dsp/core/CAudioInitInfo.h"

// Declared beside the plug-in faces until the DSP core takes it over: the DSP layer is being
// reworked in parallel, and nothing below the plug-in layer calls it yet.
namespace Vesk::Audio::DSP {

// What a slot is asked to run at: sample rate, block size, channel and bus counts, offline.
// Set-up only (not while processing).
class IAudioInit {
public:
    static constexpr const char* InterfaceId = "{8A9E5CCD-CA2F-4624-9AB6-BFC70768FEBE}";

    virtual void Init(const CAudioInitInfo& params) = 0;
    virtual ~IAudioInit() = default;
};

} // namespace Vesk::Audio::DSP
