#pragma once

#include "audio/files/CAudioFilePropertyLoader.h"

namespace Vesk::Audio {

// The loader whose values never offer ISampleRate, so that their users keep the file's rate
// (the convolver's impulse response).
class CAudioFilePropertyLoaderNoResample : public CAudioFilePropertyLoader {
public:
    static constexpr const char* ClassId = "{83EAD553-D0D2-4993-A0CC-CA6DC941E65F}";
    static bool Registered;

    CAudioFilePropertyLoaderNoResample() : CAudioFilePropertyLoader(false) {}
};

} // namespace Vesk::Audio
