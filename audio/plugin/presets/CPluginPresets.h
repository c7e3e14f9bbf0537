#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "audio/plugin/CAudioPluginFeatures.h"
#include "audio/plugin/IStaticSettings.h"
#include "audio/plugin/presets/CPresetsVector.h"
#include "audio/plugin/presets/IPluginPresetsOwner.h"
#include "audio/plugin/presets/IPresetsManager.h"
#include "framework/core/containers/Folder.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/CMTEventProvider.h"

namespace Vesk::Audio::Plugin {

// The presets of one plug-in: the factory presets of the presets folder and the user presets of
// the user presets folder (sub-folders are banks), the current preset (name, path, global index,
// bank and index in bank), stepping through presets and banks, and preset files read and written
// through the owner's state document. The current preset's identity is also part of that document
// (WriteIdentity, ReadIdentity).
//
// Threads: the lists change on the main thread only; the current preset is kept under the
// presets' lock and may be read from any thread.
class CPluginPresets : public IPresetsManager {
public:
    using CPresetsTree = Containers::Folder<int, int>;

    // Main thread. The owner, settings and features outlive the presets; the features' preset path
    // mode is settled by ScanFactoryPresets.
    CPluginPresets(IPluginPresetsOwner& owner, IStaticSettings& settings, CAudioPluginFeatures& features);
    CPluginPresets(const CPluginPresets&) = delete;
    CPluginPresets& operator=(const CPluginPresets&) = delete;
    ~CPluginPresets() override = default;

    // Main thread, once: scans the factory presets folder.
    void ScanFactoryPresets();

    // The presets manager (main thread unless the interface says otherwise).
    const Containers::IVector<IPreset>& GetPresets() const override { return m_factoryPresets; }
    Containers::IVector<IPreset>& GetPresets() override { return m_factoryPresets; }
    const Containers::IFolder<int>& GetFactoryPresetsTree() const override { return m_factoryTree; }
    const Containers::IVector<IPreset>& GetUserPresets() const override { return m_userPresets; }
    Containers::IVector<IPreset>& GetUserPresets() override { return m_userPresets; }
    const Containers::IFolder<int>& GetUserPresetsTree() const override { return m_userTree; }
    void RescanPresets() override;
    [[nodiscard]] char* GetCurrentPresetName() const override;
    [[nodiscard]] char* GetCurrentPresetPath() const override;
    [[nodiscard]] int GetCurrentPresetIndex() const override;
    void LoadPreviousPreset() override;
    void LoadNextPreset() override;
    Core::IEventProvider& GetPresetChangedEvents() override { return m_presetChangedEvent; }
    void SetCurrentPresetPath(const char* path) override;
    [[nodiscard]] bool SavePresetFile(const char* path, const char* context) override;
    [[nodiscard]] bool LoadPresetFile(const char* path, const char* context) override;
    [[nodiscard]] bool SaveUserDefault() override;
    bool LoadInitPreset() override;
    void ClearUserDefault() override;

    // Main thread: the steps behind the presets manager, also used by the deferred MIDI requests.
    // Scans folder recursively into node and list (global indexes from base on); with bankStarts,
    // appends the start of every top-level sub-folder's presets and of the folder's own files.
    int ScanPresetsFolder(const char* folder, CPresetsTree& node, CPresetsVector& list, int base, std::vector<int>* bankStarts);
    void LoadPresetAtIndex(int index);
    [[nodiscard]] bool LoadPresetFileAt(const char* path, const char* context, int index);
    void SetCurrentPresetIndex(int index);
    void UpdateCurrentPresetIndex();
    void StepPreset(int index, int delta);
    void StepBank(int index, int delta);
    // Any thread: the global index of a MIDI bank and program request, -1 when there is none.
    [[nodiscard]] int PresetIndexOfRequest(int bank, int program) const;
    // Any thread: the current bank (-1 none, 0 the factory presets) and index within it.
    [[nodiscard]] int GetCurrentPresetBank() const;
    [[nodiscard]] int GetCurrentPresetIndexInBank() const;
    // Any thread: the global index of the first preset of each user bank.
    [[nodiscard]] std::vector<int> GetBankStarts() const;
    // Any thread: whether stepping wraps around inside the current bank.
    [[nodiscard]] std::atomic<bool>& CycleInBank() { return m_cycleInBank; }
    [[nodiscard]] const std::atomic<bool>& CycleInBank() const { return m_cycleInBank; }

    // The current preset's part of the state document: its name, and its path relative to the
    // root (factory or user presets folder) that holds it. Main thread, or a host's state thread.
    [[nodiscard]] bool WriteIdentity(Serialization::IWriteDataStream& stream) const;
    // Takes the name and path of a project or undo document; preset and init documents leave the
    // current preset alone.
    void ReadIdentity(const Serialization::IReadDataStream& stream);

private:
    [[nodiscard]] std::vector<std::string> PresetRoots() const;
    // The index of the first root that holds path (-1: none); relative (may be null) receives the
    // path relative to it.
    [[nodiscard]] static int FindPresetRoot(const std::string& path, const std::vector<std::string>& roots,
                                            Core::CCharString* relative);
    [[nodiscard]] bool ReadPresetPathLocked(const Serialization::IReadDataStream& stream);
    // Steps with the presets' lock held.
    void FindDefaultPresetLocked();
    [[nodiscard]] int TotalPresetsLocked() const;
    [[nodiscard]] int BankOfLocked(int index) const;
    [[nodiscard]] const CXMLPresetFile* EntryAtLocked(int index) const;
    [[nodiscard]] std::string UserDefaultPath() const;

    IPluginPresetsOwner& m_owner;
    IStaticSettings& m_settings;
    CAudioPluginFeatures& m_features;
    std::atomic<bool> m_cycleInBank{false};

    // All under the presets' lock.
    mutable System::CCriticalSection m_lock;
    CPresetsVector m_factoryPresets;
    CPresetsTree m_factoryTree{"Factory Presets"};
    CPresetsVector m_userPresets;
    CPresetsTree m_userTree{"User Presets"};
    std::vector<int> m_bankStarts;
    const CXMLPresetFile* m_defaultPreset = nullptr;
    std::string m_presetName{"Default Settings"};
    std::string m_presetPath;
    std::string m_initPresetPath;
    int m_presetIndex = -1;
    int m_presetBank = -1;
    int m_presetIndexInBank = -1;
    System::CMTEventProvider m_presetChangedEvent;
};

} // namespace Vesk::Audio::Plugin
