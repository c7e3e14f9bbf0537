#pragma once

namespace Vesk::Audio {

class CAudioData;

// The platform's decoder of audio files that the loader does not read itself (MP3, AIFF, Ogg
// and whatever else libsndfile reads): the whole file, converted to wantedRate when that is
// above 0 (medium quality), else at the file's rate. Null when it cannot be decoded. The caller
// owns the result.
[[nodiscard]] CAudioData* DecodeAudioFileWithPlatform(const char* path, double wantedRate);

} // namespace Vesk::Audio
