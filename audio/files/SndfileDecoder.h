#pragma once

namespace Vesk::Audio {

class CAudioData;

// The container formats the file decoder tells apart.
enum class EAudioFileKind { kAny, kWav, kFlac };

// Decodes a whole audio file with libsndfile into separate channel buffers at the file's rate.
// kWav and kFlac accept only files of that container (WAV, RF64 and WAVE_EX count as WAV).
// Null when the file cannot be opened or decoded, holds no frames, has a rate of 0, or exceeds
// the audio data caps (channels, samples). The caller owns the result.
[[nodiscard]] CAudioData* DecodeAudioFile(const char* path, EAudioFileKind kind);

} // namespace Vesk::Audio
