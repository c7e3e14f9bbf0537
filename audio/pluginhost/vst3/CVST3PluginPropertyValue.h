#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/pluginhost/common/CAudioPluginPropertyValue.h"
#include "audio/pluginhost/common/IPluginEditorScaling.h"
#include "audio/pluginhost/common/IRelocatablePluginValue.h"
#include "audio/pluginhost/common/PluginHostClassesAnchor.h"
#include "audio/pluginhost/vst3/CVST3StateData.h"
#include "platform/vst3/Vst3Base.h"

namespace Vesk::Audio::VST3Host {

class CVST3PluginAdapter;

// The slot value of a hosted VST3 plug-in: names the plug-in by its bundle path and class
// identifier, saves the plug-in's state document inside the value, and keeps the last state
// document unchanged while the plug-in cannot be loaded, writing it back on save. A document's
// path is written relative to the default VST3 folders when the bundle lies in one; read back,
// a bundle that moved is searched for in those folders (by name, then by a renamed bundle that
// still holds the class) and the move is remembered for the process. A binary a document names
// loads only when the document gate admits it (DocumentPluginGate.h). Main thread, as its base.
class CVST3PluginPropertyValue : public PluginHost::CAudioPluginPropertyValue,
                                 public PluginHost::IPluginEditorScaling,
                                 public PluginHost::IRelocatablePluginValue {
public:
    static constexpr const char* ClassId = "{F3E2022D-A285-4F68-9D9A-9BD01C3C1479}";
    static constexpr const char* kTypeText = "vst3";
    static constexpr const char* kBundleExtension = "vst3";

    CVST3PluginPropertyValue() = default;
    // Shares the plug-in; copies path, name, class identifier, flag and a kept state.
    CVST3PluginPropertyValue(const CVST3PluginPropertyValue& other);
    ~CVST3PluginPropertyValue() override;

    void* GetMember(const char* id) override;
    const void* GetMember(const char* id) const override;
    IDynamicPropertyValue* Clone() const override { return new CVST3PluginPropertyValue(*this); }
    bool Equals(const IDynamicPropertyValue& other) const override;
    // The loaded plug-in's name, else the stored name, else the bundle's name.
    const char* GetDisplayName() const override;
    // The class identifier as 32 hexadecimal characters.
    const char* GetIdText() const override;
    const char* GetPathText() const override { return m_path.c_str(); }
    void ReloadPlugin() override;
    void ConnectPreferences(const Runtime::INamedObjectsFactory&) override {}
    void DisconnectPreferences(const Runtime::INamedObjectsFactory&) override {}
    const char* GetTypeId() const override { return ClassId; }
    // True when every write succeeded.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    void SetAutoScaleEditor(bool autoScale) override { m_autoScaleEditor = autoScale; }
    [[nodiscard]] bool IsAutoScaleEditor() const override { return m_autoScaleEditor; }

    // The load action's entry (a file the user chose): loads the class of the bundle at path;
    // true when it is loaded now.
    bool LoadFromPath(const char* path);
    // The slot menu's "Relocate...": the bundle the user gave for a missing plug-in must hold
    // the stored class.
    bool ReloadFromFile(const char* path) override { return LoadFromPath(path); }
    const char* GetMissingStatus() const override { return m_missingStatus.c_str(); }
    // Loads the class of the bundle at path (a path of the user's or one already admitted); true
    // when a plug-in is loaded now.
    bool LoadPlugin(const std::string& path, const Steinberg::Vst3Iid& classId);
    // Only stores the description (the value holds no plug-in).
    void SetDescription(const std::string& path, const Steinberg::Vst3Iid& classId, const std::string& name);
    [[nodiscard]] const Steinberg::Vst3Iid& GetClassId() const { return m_classId; }
    [[nodiscard]] bool HasKeptState() const { return m_kept != nullptr; }

    // The 32 hexadecimal characters of a class identifier, and back (false unless exactly 32).
    [[nodiscard]] static std::string ClassIdText(const Steinberg::Vst3Iid& classId);
    [[nodiscard]] static bool ParseClassId(const std::string& text, Steinberg::Vst3Iid& classId);
    // The default VST3 folders in the letter case on disk, in search order.
    [[nodiscard]] static std::vector<std::string> GetDefaultFolders();
    // The document's form of a bundle path: without extension, relative to the first default
    // folder that holds it, '/' separators. And back: normalised, absolute against the first
    // default folder where it exists (else the first one), with the bundle extension.
    [[nodiscard]] static std::string MakeDocumentPath(const std::string& path);
    [[nodiscard]] static std::string ReadDocumentPath(const std::string& text);
    // Where a bundle that is not at path now lies: the process's cache of moves first, then the
    // default folders by name, then by CVST3PluginFileChecker. path itself when none is found.
    [[nodiscard]] static std::string RelocateBundle(const std::string& path, const Steinberg::Vst3Iid& classId);

    // Registers the value's class-registry factories (both interface ids). Set-up only.
    static bool RegisterFactories();
    // Done when the module's statics are initialised.
    static const bool Registered;

private:
    void AttachPlugin(std::unique_ptr<CVST3PluginAdapter> adapter, const std::string& path, const Steinberg::Vst3Iid& classId);
    void LoadDocumentPlugin(std::string path, const Steinberg::Vst3Iid& classId, bool loadExternal);
    [[nodiscard]] bool ReadState(const Serialization::IReadDataStream& stream, bool counts);
    [[nodiscard]] std::string StateObjectName() const { return "plugin" + ClassIdText(m_classId); }

    std::string m_path;
    std::string m_name;
    Steinberg::Vst3Iid m_classId{};
    std::unique_ptr<CVST3StateData> m_kept;
    bool m_autoScaleEditor = false;
    // Whether the path may load without asking the document gate: the user chose it, or the gate
    // admitted it.
    bool m_pathAdmitted = false;
    std::string m_missingStatus;
    mutable std::string m_idText;
    mutable std::string m_displayName;
};

} // namespace Vesk::Audio::VST3Host
