#pragma once

#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::Audio::Plugin {

// What the presets of a plug-in need of the plug-in that owns them: its state document, written
// into and read from preset files, its defaults, and a word when the current preset moves.
class IPluginPresetsOwner {
public:
    // Main thread: the plug-in's whole state document; true when every write succeeded.
    [[nodiscard]] virtual bool WritePresetDocument(Serialization::IWriteDataStream& stream) const = 0;
    // Main thread: takes a preset file's document (its context tells a preset from a project).
    virtual void ReadPresetDocument(const Serialization::IReadDataStream& stream) = 0;
    // Main thread: every input back to its default, for the init preset when none is stored.
    virtual void ResetForInitPreset() = 0;
    // Any thread, with the presets' lock held: the current bank (-1 none, 0 the factory presets)
    // and index within it changed.
    virtual void OnCurrentPresetMoved(int bank, int indexInBank) = 0;

protected:
    ~IPluginPresetsOwner() = default;
};

} // namespace Vesk::Audio::Plugin
