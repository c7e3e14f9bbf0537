#pragma once

#include "audio/dsp/core/IAudioData.h"

namespace Vesk::Audio {

// Same rate, same length, same channel count and the same samples, channel by channel. Two
// absent data are equal; one absent and one present are not.
[[nodiscard]] bool AudioDataEqual(const DSP::IAudioData* a, const DSP::IAudioData* b);

} // namespace Vesk::Audio
