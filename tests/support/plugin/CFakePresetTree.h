/*
 * Backs a presets menu with in-memory data that tests fill and read directly through public
 * fields. Adding a preset to a list also files its index in a folder the caller picks, so a tree
 * holds plain integers that mean positions in the list it was filled alongside. The manager hands
 * out these lists and trees, while loading, saving and stepping leave its state unchanged.
 */
#pragma once
// Presets for the editor's presets menu: named presets that count their loads, flat lists of them,
// and a presets manager with a factory and a user list, each with its folder tree, and a current
// index. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "audio/plugin/presets/IPresetsManager.h"
#include "framework/core/containers/Folder.h"
#include "framework/core/events/CEventProvider.h"

namespace Vesk::TestSupport {

class CFakePreset : public Audio::Plugin::IPreset {
public:
    explicit CFakePreset(std::string name) : m_name(std::move(name)) {}
    const char* GetName() const override { return m_name.c_str(); }
    // Forwards to the overload below, so either form of Load raises the count by exactly one.
    bool Load() override { return Load(nullptr); }
    bool Load(const char* /*context*/) override
    {
        ++loads;
        return true;
    }
    int loads = 0;

private:
    std::string m_name;
};

class CFakePresetList : public Containers::IVector<Audio::Plugin::IPreset> {
public:
    int GetCount() const override { return static_cast<int>(m_presets.size()); }
    // The index is not checked: it must lie in 0 to GetCount() - 1.
    const Audio::Plugin::IPreset& GetAt(int index) const override { return *m_presets[static_cast<std::size_t>(index)]; }
    Audio::Plugin::IPreset& GetAt(int index) override { return *m_presets[static_cast<std::size_t>(index)]; }
    // Adds the preset to the list and its index to the folder.
    CFakePreset& Add(const std::string& name, Containers::Folder<int, int>& folder)
    {
        // The index is taken before the preset is appended, so the first preset files 0 and the
        // second 1; after push_back each would point one too far.
        folder.AddItem(GetCount());
        m_presets.push_back(std::make_unique<CFakePreset>(name));
        // The reference survives later calls to Add, because growing the vector moves the owning
        // pointers and not the presets.
        return *m_presets.back();
    }

private:
    std::vector<std::unique_ptr<CFakePreset>> m_presets;
};

// Factory and user presets, each a flat list and a tree.
class CTreePresets : public Audio::Plugin::IPresetsManager {
public:
    const Containers::IVector<Audio::Plugin::IPreset>& GetPresets() const override { return factory; }
    Containers::IVector<Audio::Plugin::IPreset>& GetPresets() override { return factory; }
    const Containers::IFolder<int>& GetFactoryPresetsTree() const override { return factoryTree; }
    const Containers::IVector<Audio::Plugin::IPreset>& GetUserPresets() const override { return user; }
    Containers::IVector<Audio::Plugin::IPreset>& GetUserPresets() override { return user; }
    const Containers::IFolder<int>& GetUserPresetsTree() const override { return userTree; }
    void RescanPresets() override { ++rescans; }
    char* GetCurrentPresetName() const override { return Copy(""); }
    char* GetCurrentPresetPath() const override { return Copy(currentPath); }
    int GetCurrentPresetIndex() const override { return current; }
    void LoadPreviousPreset() override {}
    void LoadNextPreset() override {}
    Core::IEventProvider& GetPresetChangedEvents() override { return m_changed; }
    // The path must not be null, as it is assigned to a std::string. No change event is raised
    // here.
    void SetCurrentPresetPath(const char* path) override { currentPath = path; }
    bool SavePresetFile(const char*, const char*) override { return true; }
    bool LoadPresetFile(const char*, const char*) override { return true; }
    bool SaveUserDefault() override { return true; }
    bool LoadInitPreset() override { return true; }
    void ClearUserDefault() override {}

    CFakePresetList factory;
    Containers::Folder<int, int> factoryTree{"Factory"};
    CFakePresetList user;
    Containers::Folder<int, int> userTree{"User"};
    // Starts outside the range of either list; no method here changes it, so a test sets it
    // directly.
    int current = -1;
    int rescans = 0;
    std::string currentPath;

private:
    static char* Copy(const std::string& text)
    {
        char* copy = new char[text.size() + 1];
        // std::string::copy writes no terminator, hence the extra element and the explicit zero:
        // "abc" takes four chars. Every call allocates a new array, to be released with delete[].
        text.copy(copy, text.size());
        copy[text.size()] = '\0';
        return copy;
    }
    Core::CEventProvider m_changed;
};

} // namespace Vesk::TestSupport
