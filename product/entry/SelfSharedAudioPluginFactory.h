#pragma once

#include <filesystem>
#include <string>

#include "audio/plugin/CAudioPluginCreationRecord.h"
#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/CAudioPluginInternals.h"
#include "audio/plugin/CPackageInfo.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/paths/CAudioPluginDllFilePaths.h"
#include "framework/core/runtime/IObjectFactory.h"

namespace Vesk::Audio::Plugin {

// Fills a creation record with the defaults: no core, no GUI, no host object, 50 Hz output
// refresh, no product or package information, default features, no model loader.
inline void InitPluginConfig(CAudioPluginCreationRecord& record)
{
    record = CAudioPluginCreationRecord{};
}

// Stores the host-side object in the record and answers the record.
inline CAudioPluginCreationRecord& SetPluginConfigHostObject(CAudioPluginCreationRecord& record, void* hostObject)
{
    record.hostObject = hostObject;
    return record;
}

// Builds a complete plug-in (internals around a new TCore, wrapped as IAudioPlugin) for one
// class identifier. The editor comes from the GUI creator, and only when the data folder holds the
// default skin "Skins/default.xml". Main thread.
template <class TCore, class TUnused = void>
class SelfSharedAudioPluginFactory : public Runtime::IObjectFactory {
public:
    using GUICreator = ICustomPluginGUI* (*)();

    SelfSharedAudioPluginFactory(const char* classId, const CPackageInfo& packageInfo, const CAudioPluginFeatures& features,
                                 GUICreator guiCreator = nullptr)
        : m_classId(classId ? classId : ""), m_packageInfo(packageInfo), m_features(features), m_guiCreator(guiCreator)
    {
    }

    // Null for another class or an interface other than IAudioPlugin.
    void* Create(const char* classId, const char* interfaceId) override
    {
        if (classId == nullptr || interfaceId == nullptr || m_classId != classId ||
            std::string(IAudioPlugin::InterfaceId) != interfaceId)
            return nullptr;
        auto* internals = new CAudioPluginInternals(MakeRecord(m_packageInfo, m_features, m_guiCreator), "SelfBuiltin");
        IAudioPlugin* plugin = new CAudioPluginFromCore(internals);
        return plugin;
    }

    // The creation record of one instance: a new TCore, the package information (which must
    // outlive the record's internals) and features, and a GUI from the creator when the data
    // folder holds the default skin. The plug-in formats build their instances from it too.
    static CAudioPluginCreationRecord MakeRecord(const CPackageInfo& packageInfo, const CAudioPluginFeatures& features,
                                                 GUICreator guiCreator)
    {
        CAudioPluginCreationRecord record;
        InitPluginConfig(record);
        record.dspCore = new TCore();
        record.packageInfo = &packageInfo;
        record.features = features;
        const CAudioPluginDllFilePaths paths(&packageInfo);
        std::error_code error;
        const std::filesystem::path skin = std::filesystem::path(paths.GetSkinsFolder()) / "default.xml";
        if (guiCreator != nullptr && std::filesystem::is_regular_file(skin, error))
            record.customGUI = guiCreator();
        return record;
    }

    const char* GetClassId() const { return m_classId.c_str(); }

private:
    std::string m_classId;
    CPackageInfo m_packageInfo;
    CAudioPluginFeatures m_features;
    GUICreator m_guiCreator;
};

} // namespace Vesk::Audio::Plugin
