#pragma once

#include "framework/core/core/CCharString.h"
#include "framework/datamodel/objects/IDynamicPropertyValueLoader.h"

namespace Vesk::Audio::DSP {

// Turns a dropped audio file into a slot value holding an audio player that plays it: a built-in
// slot value of the player's drop class id, with the file's path as the player's "File Path".
// A path inside the user's documents folder is stored relative to it, as saved slots keep it.
// Main thread.
class CAudioPlayerLoader : public DataModel::Objects::IDynamicPropertyValueLoader {
public:
    // The built-in "Audio Player" row through which dropped files create their player.
    static constexpr const char* kPlayerClassId = "{99717D10-9FBD-4CCE-92EF-158A15B81CB9}";

    CAudioPlayerLoader() = default;
    // Null when no player can be created or it offers no path string.
    DataModel::Objects::IDynamicPropertyValue* Load(const char* path) override;

    // The path as the player stores it: normalized, and relative to documentsFolder when it lies
    // inside it (no folder: only normalized).
    [[nodiscard]] static Core::CCharString StoredPath(const char* path, const char* documentsFolder);
};

} // namespace Vesk::Audio::DSP
