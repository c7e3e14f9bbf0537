#pragma once

#include "audio/dsp/core/IAudioData.h"

namespace Vesk::Audio {

class CAudioData;

// Loading, resampling and saving of audio files.
//
// Loading decodes WAV (".wav") and FLAC (".flac") itself and hands every other type to the
// platform decoder; the result has the separate layout. Decoded files are limited like
// serialised audio data: at most kMaxAudioDataChannels channels and fewer than 2^31 samples
// in all. Saving writes a new 32-bit float WAV file (RF64 when it outgrows RIFF), mode 0644;
// an existing file is never overwritten. All calls may run on any thread, one call per object.

// type, when not null, replaces the path's extension for choosing the decoder (".wav",
// ".flac", ...; compared in lower case). quality: 0 fastest, 2 best, anything else medium.
// A wanted rate above 0 that differs from the file's converts the result (null when that
// fails). The caller owns the result; null when the file cannot be decoded.
[[nodiscard]] CAudioData* LoadAudioFile(const char* path, const char* type, int quality, double wantedRate);

// A new copy of the source at newRate (null when either rate is not above 0, the source has
// no channels, or the conversion fails). The source is not changed.
[[nodiscard]] CAudioData* ResampleAudioData(const DSP::IAudioData& source, int quality, double newRate);

// True when every sample frame was written and the file was finalised. An existing file is
// replaced only by a complete save: the new file is written beside it and renamed over it, so
// empty data, a missing folder or a full disk give false and leave the target as it was.
[[nodiscard]] bool SaveAudioFile(const char* path, const DSP::IAudioData& data);

} // namespace Vesk::Audio
