#pragma once

#include "framework/core/core/CCharString.h"

namespace Vesk::Core {
class IMessageLog;
}

namespace Vesk::Audio {

// Where a stored audio file path (from a preset, the plug-in state or a slot value) may lead.
// Such paths are outside input: only audio files are opened ("wav", "flac", "mp3", "aiff",
// "aif", in any case), and a relative path names a file inside the user's documents folder.
// Its "." and ".." segments are resolved by the text alone; one that climbs out of the folder
// is refused. Absolute paths are files the user picked and are kept, normalized. Every refusal
// of a non-empty path is reported to the log (standard error when there is none). Any thread.

// True when the path's last component ends with an audio file extension.
[[nodiscard]] bool HasAudioFileExtension(const char* path);

// The path to open, resolved against documentsFolder; false (resolved left empty) when the path
// is empty or refused.
[[nodiscard]] bool ResolveAudioFilePathIn(const char* path, const char* documentsFolder, Core::CCharString& resolved,
                                          Core::IMessageLog* log);

// The same against the user's documents folder (relative paths are refused without one).
[[nodiscard]] bool ResolveAudioFilePath(const char* path, Core::CCharString& resolved, Core::IMessageLog* log = nullptr);

} // namespace Vesk::Audio
