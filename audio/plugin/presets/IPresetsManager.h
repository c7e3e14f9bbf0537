#pragma once

#include "audio/plugin/presets/IPreset.h"
#include "framework/core/containers/IFolder.h"
#include "framework/core/containers/IVector.h"
#include "framework/core/events/IEventProvider.h"

namespace Vesk::Audio::Plugin {

// The presets of a plug-in: the factory presets shipped with it and the user presets of the user
// presets folder, each as a flat list and a folder tree; the current preset; loading, saving and
// stepping through presets and banks. A context is put into the state document's serialization
// context as "ApplicativeContext"; null means "Preset". Main thread unless told otherwise.
class IPresetsManager {
public:
    // The factory presets (loadable through the non-const view).
    virtual const Containers::IVector<IPreset>& GetPresets() const = 0;
    virtual Containers::IVector<IPreset>& GetPresets() = 0;
    virtual const Containers::IFolder<int>& GetFactoryPresetsTree() const = 0;
    virtual const Containers::IVector<IPreset>& GetUserPresets() const = 0;
    virtual Containers::IVector<IPreset>& GetUserPresets() = 0;
    virtual const Containers::IFolder<int>& GetUserPresetsTree() const = 0;
    virtual void RescanPresets() = 0;
    // Any thread: new[] copies that the caller frees with delete[].
    [[nodiscard]] virtual char* GetCurrentPresetName() const = 0;
    [[nodiscard]] virtual char* GetCurrentPresetPath() const = 0;
    // Any thread: -1 for none.
    [[nodiscard]] virtual int GetCurrentPresetIndex() const = 0;
    virtual void LoadPreviousPreset() = 0;
    virtual void LoadNextPreset() = 0;
    // Any thread: fired after a preset was loaded or saved or the current preset changed.
    virtual Core::IEventProvider& GetPresetChangedEvents() = 0;
    virtual void SetCurrentPresetPath(const char* path) = 0;
    [[nodiscard]] virtual bool SavePresetFile(const char* path, const char* context) = 0;
    [[nodiscard]] virtual bool LoadPresetFile(const char* path, const char* context) = 0;
    // "Default.preset" of the user presets folder, saved with the context "Init".
    [[nodiscard]] virtual bool SaveUserDefault() = 0;
    // The default preset with the context "Init", or every input back to its default.
    virtual bool LoadInitPreset() = 0;
    virtual void ClearUserDefault() = 0;
    virtual ~IPresetsManager() = default;
};

} // namespace Vesk::Audio::Plugin
