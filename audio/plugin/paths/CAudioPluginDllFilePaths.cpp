/*
 * Fills the path set once, at construction, from the module's data folder and the user's
 * preferences and documents folders, using the base class's setters.
 */
#include "audio/plugin/paths/CAudioPluginDllFilePaths.h"

#include "audio/plugin/paths/DataFolders.h"

namespace Vesk::Audio::Plugin {

CAudioPluginDllFilePaths::CAudioPluginDllFilePaths(const IPackageInfo* info)
{
    const Core::CCharString vendor = VendorOf(info);
    // Never null, so its first character can be tested below; without a package name the module's
    // documents folder is used.
    const char* package = PackageOf(info);
    const Core::CCharString preferences = GetUserPreferencesFolder(vendor.GetString(), true);
    SetResourcePaths(GetModuleDataFolder());
    const Core::CCharString documents = *package != '\0' ? GetUserDocumentsFolder(vendor.GetString(), package, true)
                                                         : GetModuleDocumentsFolder(vendor.GetString(), true);
    SetUserFolders(documents, EffectOf(info), true);
    SetIdentifier(vendor.GetString(), package, EffectOf(info));
    SetPreferences(preferences);
}

} // namespace Vesk::Audio::Plugin
