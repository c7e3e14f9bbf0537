/*
 * Builds the folder texts of a built-in effect in one constructor pass: components are appended to
 * the module data, documents and preferences folders, and the results go to the setters of the
 * base class.
 */
#include "audio/plugin/paths/CSharedAudioPluginFilePaths.h"

#include "audio/plugin/paths/DataFolders.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::Plugin {

CSharedAudioPluginFilePaths::CSharedAudioPluginFilePaths(const IPackageInfo* info, bool create)
{
    const Core::CCharString vendor = VendorOf(info);
    const char* effect = EffectOf(info);
    Core::CCharString data = GetModuleDataFolder();
    System::AppendPathComponent(data, "Resources");
    System::AppendPathComponent(data, "Components");
    if (*effect != '\0')
        System::AppendPathComponent(data, effect);
    SetResourcePaths(data);

    Core::CCharString documents = GetUserDocumentsFolder(vendor.GetString(), PackageOf(info), create);
    // An unknown folder stays empty; with "Components" appended it would look like a known one.
    if (!documents.IsEmpty())
        System::AppendPathComponent(documents, "Components");
    SetUserFolders(documents, effect, create);

    // Passes true whatever create says, so GetUserPreferencesFolder makes the levels it adds even
    // then.
    Core::CCharString preferences = GetUserPreferencesFolder(vendor.GetString(), true);
    if (!preferences.IsEmpty()) {
        System::AppendPathComponent(preferences, "Components");
        if (*effect != '\0')
            System::AppendPathComponent(preferences, effect);
    }
    SetPreferences(preferences);
    SetIdentifier(vendor.GetString(), "BuiltInComponents", effect);
}

} // namespace Vesk::Audio::Plugin
