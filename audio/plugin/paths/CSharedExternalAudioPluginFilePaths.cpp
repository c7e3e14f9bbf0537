/*
 * Runs the shared constructor with creation off, then replaces the user folders and the identifier
 * with those of an external component.
 */
#include "audio/plugin/paths/CSharedExternalAudioPluginFilePaths.h"

#include "audio/plugin/paths/DataFolders.h"

namespace Vesk::Audio::Plugin {

CSharedExternalAudioPluginFilePaths::CSharedExternalAudioPluginFilePaths(const IPackageInfo* info, bool create)
    : CSharedAudioPluginFilePaths(info, false)
{
    const Core::CCharString vendor = VendorOf(info);
    const char* effect = EffectOf(info);
    // Emptied first so that no built-in folder outlives the second SetUserFolders call.
    m_userFolder.Clear();
    m_userSkinsFolder.Clear();
    m_userPresetsFolder.Clear();
    SetUserFolders(GetUserDocumentsFolder(vendor.GetString(), effect, create), nullptr, create);
    SetIdentifier(vendor.GetString(), effect, "");
}

} // namespace Vesk::Audio::Plugin
