/*
 * Turns a matching pair of class and interface ids into a finished plug-in. The ids are checked
 * before anything is built, then the derived class supplies the filter, a user interface is made
 * if the skin file exists, and both travel in a creation record to the internals, which the
 * plug-in face wraps. The factory's own members are only read on this path.
 */
#include "product/effects/CSharedAudioPluginFactoryBase.h"

#include <cstring>
#include <memory>

#include "audio/plugin/CAudioPluginCreationRecord.h"
#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/CSharedAudioPluginInternals.h"
#include "audio/plugin/paths/CSharedAudioPluginFilePaths.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::Plugin {

CAudioPluginFeatures CSharedAudioPluginFactoryBase::BuiltInOptions()
{
    CAudioPluginFeatures options;
    options.presetsSavingEnabled = 1;
    options.undoHistorySize = 128;
    options.factoryPresetPathMode = 2;
    options.cpuMeterEnabled = false;
    options.cleanupOnMainThread = false;
    options.presetRequestsOnMainThread = false;
    options.ioConfigurationSelection = false;
    return options;
}

CSharedAudioPluginFactoryBase::CSharedAudioPluginFactoryBase(const char* classId, const IPackageInfo& packageInfo,
                                                             int internalsFlags)
    : m_classId(classId), m_packageInfo(packageInfo.GetVendor(), packageInfo.GetPackageName(), packageInfo.GetEffectName()),
      m_internalsFlags(internalsFlags), m_options(BuiltInOptions())
{
}

bool CSharedAudioPluginFactoryBase::Answers(const char* classId, const char* interfaceId) const
{
    // A null class id is compared as an empty string, because strcmp must not receive null. The
    // interface id is instead tested for null before its comparison.
    const char* asked = classId != nullptr ? classId : "";
    return std::strcmp(asked, GetClassId()) == 0 && interfaceId != nullptr &&
           std::strcmp(interfaceId, IAudioPlugin::InterfaceId) == 0;
}

ICustomPluginGUI* CSharedAudioPluginFactoryBase::MakeGUI() const
{
    const CSharedAudioPluginFilePaths paths(&m_packageInfo, false);
    // An effect installed without its skins has no editor.
    if (!System::PathExists(paths.GetDefaultSkinFile()))
        return nullptr;
    // The creator set at set-up replaces the standard skin interface, but it is reached only past
    // the skin file check above.
    return m_guiCreator != nullptr ? m_guiCreator() : CAudioPluginSkinGUI::Create();
}

IAudioPlugin* CSharedAudioPluginFactoryBase::CreatePlugin(const char* classId, const char* interfaceId)
{
    if (!Answers(classId, interfaceId))
        return nullptr;
    // Until the release calls below, the smart pointers free the filter and the interface if a
    // later step throws, for example while the interface is being made.
    std::unique_ptr<DSP::IFilter> filter(MakeFilter());
    std::unique_ptr<ICustomPluginGUI> gui(MakeGUI());
    CAudioPluginCreationRecord record;
    record.packageInfo = &m_packageInfo;
    record.features = m_options;
    // The internals own the filter and the interface from their construction on.
    record.dspCore = filter.release();
    record.customGUI = gui.release();
    auto* internals = new CSharedAudioPluginInternals(record, kInstanceName, m_internalsFlags);
    IAudioPlugin* plugin = new CAudioPluginFromCore(internals);
    return plugin;
}

void* CSharedAudioPluginFactoryBase::Create(const char* classId, const char* interfaceId)
{
    // Going through the typed pointer makes the untyped address that of the IAudioPlugin part, so
    // a caller must cast it back to exactly that type.
    return CreatePlugin(classId, interfaceId);
}

} // namespace Vesk::Audio::Plugin
