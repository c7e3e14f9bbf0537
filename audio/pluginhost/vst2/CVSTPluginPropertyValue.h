#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "audio/pluginhost/common/CAudioPluginPropertyValue.h"
#include "audio/pluginhost/common/IPluginEditorScaling.h"
#include "audio/pluginhost/common/IRelocatablePluginValue.h"
#include "audio/pluginhost/vst2/CVSTStateData.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::System {
class CRootPathList;
}

namespace Vesk::Audio::VSTHost {

class CVSTPluginAdapter;

// The slot value of a hosted VST 2 plug-in: the plug-in file, the sub-plug-in of a shell, the
// state inside the value, and the user's VST folders against which the stored path is made
// relative and found again when the plug-in has moved. While the plug-in cannot be loaded (missing,
// refused by the document plug-in gate, or loading off) the value keeps the last state document and
// writes it back unchanged. Main thread, as its base (the preference's text is read under the
// value's lock).
class CVSTPluginPropertyValue : public PluginHost::CAudioPluginPropertyValue,
                                public PluginHost::IPluginEditorScaling,
                                public PluginHost::IRelocatablePluginValue {
public:
    static constexpr const char* ClassId = "{37B3E375-2258-4189-8507-350088B68F4C}";
    static constexpr const char* kTypeText = "vst";
    static constexpr const char* kFormatText = "VST";
    // The name of the nested state object ("plugin" + the decimal identifier; older documents use
    // it alone).
    static constexpr const char* kStateObjectPrefix = "plugin";

    CVSTPluginPropertyValue() = default;
    // Shares the plug-in and the preference; copies the rest, the kept state deeply.
    CVSTPluginPropertyValue(const CVSTPluginPropertyValue& other);
    ~CVSTPluginPropertyValue() override;

    void* GetMember(const char* id) override;
    const void* GetMember(const char* id) const override;
    IDynamicPropertyValue* Clone() const override { return new CVSTPluginPropertyValue(*this); }
    // The loaded plug-in's product name, else the stored name, else the file name.
    const char* GetDisplayName() const override;
    // The identifier in decimal.
    const char* GetIdText() const override;
    const char* GetPathText() const override { return m_path.c_str(); }
    void ReloadPlugin() override;
    void ConnectPreferences(const Runtime::INamedObjectsFactory& preferences) override;
    void DisconnectPreferences(const Runtime::INamedObjectsFactory& preferences) override;
    const char* GetTypeId() const override { return ClassId; }
    // True when every value was written (the plug-in's own state included).
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    void SetAutoScaleEditor(bool scale) override { m_autoScaleEditor = scale; }
    bool IsAutoScaleEditor() const override { return m_autoScaleEditor; }

    // Loads the plug-in (a file the user or the scanned list gave: no gate); true when one is now
    // loaded.
    bool LoadPlugin(const std::string& path, int32_t id, const std::string& name);
    // Only stores what names the plug-in (the value holds no plug-in and keeps no state).
    void SetIdentity(const std::string& path, int32_t id, const std::string& name);
    // Installs the plug-in at path (the user's choice of where a missing plug-in went) when it
    // loads with the stored identifier; false otherwise, the value unchanged.
    bool Relocate(const std::string& path);
    // The same for the slot menu's "Relocate...".
    bool ReloadFromFile(const char* path) override { return path != nullptr && Relocate(path); }
    const char* GetMissingStatus() const override { return m_missingStatus.c_str(); }

    [[nodiscard]] int32_t GetPluginID() const { return m_pluginID; }
    [[nodiscard]] const CVSTStateData* GetKeptState() const { return m_keptState.get(); }
    [[nodiscard]] CVSTPluginAdapter* GetAdapter() const;
    // The search folders: the connected preference's text, else the default folders.
    [[nodiscard]] System::CRootPathList GetSearchFolders() const;
    // The path as documents store it: relative to the first search folder that holds it
    // (absolute when none does), without its extension, with '/' as separator.
    [[nodiscard]] static std::string StoredPathText(const std::string& path, const System::CRootPathList& folders);

    // Registers the value's class-registry factories (both interface ids). Set-up only.
    static bool RegisterFactories();
    // Done when the module's statics are initialised.
    static const bool Registered;

private:
    using PreferenceHolder =
        Core::MTRefCountItem<DataModel::IConstCaptureString*, Core::OwnedPtr<DataModel::IConstCaptureString>>;

    // Installs the adapter (or none) for path and id, moving the state across.
    void SetVSTPlugin(std::unique_ptr<CVSTPluginAdapter> adapter, const std::string& path, int32_t id);
    // The adapter for path and id; a path named by a document (gated) must pass the document
    // plug-in gate unless the value loaded it before.
    std::unique_ptr<CVSTPluginAdapter> CreateAdapter(const std::string& path, int32_t id, bool gated);
    // Where the stored plug-in is now: as named, from the relocation cache, or searched for.
    [[nodiscard]] std::string FindPluginFile(const std::string& candidate, int32_t id,
                                             const System::CRootPathList& folders) const;
    void InstallFromDocument(const std::string& candidate, int32_t id, bool loadPlugins);
    bool ReadStateObject(const Serialization::IReadDataStream& stream, bool& fellBack);
    void ReleasePreference();

    std::string m_path;
    std::string m_name;
    int32_t m_pluginID = 0;
    PreferenceHolder* m_preference = nullptr;
    mutable std::mutex m_preferenceLock;
    std::unique_ptr<CVSTStateData> m_keptState;
    bool m_autoScaleEditor = false;
    // The file the value last loaded a plug-in from, which documents may name again unasked.
    std::string m_loadedPath;
    // Why no plug-in is held when the document gate held it back.
    mutable std::string m_missingStatus;
    mutable std::string m_idText;
    mutable std::string m_fileName;
};

} // namespace Vesk::Audio::VSTHost
