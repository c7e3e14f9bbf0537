/*
 * Derives file and folder paths from a few base folders and stores them for the getters. A
 * concrete class calls the setters from its constructor; they do not depend on one another, and a
 * setter that is skipped or given an empty user or preferences base leaves its paths empty.
 * Folders go through AsFolder and end in a slash, while file paths are stored as Child joins them.
 */
#include "audio/plugin/paths/CAudioPluginFilePathsBase.h"

#include "audio/plugin/paths/DataFolders.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::Plugin {

namespace {

// Works on a copy, so the folder passed in can be used again for the next path.
Core::CCharString Child(const Core::CCharString& folder, const char* a, const char* b = nullptr)
{
    Core::CCharString path(folder);
    System::AppendPathComponent(path, a);
    if (b != nullptr)
        System::AppendPathComponent(path, b);
    return path;
}

} // namespace

Core::CCharString CAudioPluginFilePathsBase::VendorOf(const IPackageInfo* info)
{
    // A missing package information, a null vendor and an empty one all lead to the default
    // vendor.
    const char* vendor = info != nullptr ? info->GetVendor() : nullptr;
    return Core::CCharString(vendor != nullptr && *vendor != '\0' ? vendor : kDefaultVendor);
}

const char* CAudioPluginFilePathsBase::PackageOf(const IPackageInfo* info)
{
    // The text belongs to the package information, so the pointer is good only while that object
    // keeps it; the fallback is a literal.
    return info != nullptr && info->GetPackageName() != nullptr ? info->GetPackageName() : "";
}

const char* CAudioPluginFilePathsBase::EffectOf(const IPackageInfo* info)
{
    return info != nullptr && info->GetEffectName() != nullptr ? info->GetEffectName() : "";
}

Core::CCharString CAudioPluginFilePathsBase::AsFolder(const Core::CCharString& path)
{
    Core::CCharString folder(path);
    // An empty path stays empty rather than becoming "/", which would name the root folder.
    if (folder.IsEmpty())
        return folder;
    System::NormalizePath(folder);
    System::EnsureTrailingSlash(folder);
    return folder;
}

void CAudioPluginFilePathsBase::SetResourcePaths(const Core::CCharString& dataFolder)
{
    m_dataFolder = dataFolder;
    m_modelFile = Child(dataFolder, "Model", "model.model");
    m_sharedModelFile = Child(dataFolder, "Model", "shared.model");
    m_globalModelFile = Child(dataFolder, "Model", "global.model");
    m_manualFile = Child(dataFolder, "manual.pdf");
    m_aboutFile = Child(dataFolder, "About", "about.xml");
    m_legalFolder = AsFolder(Child(dataFolder, "Legal"));
    m_skinsFolder = AsFolder(Child(dataFolder, "Skins"));
    m_defaultSkinFile = Child(dataFolder, "Skins", "default.xml");
    m_presetsFolder = AsFolder(Child(dataFolder, "Presets"));
}

void CAudioPluginFilePathsBase::SetUserFolders(const Core::CCharString& base, const char* effect, bool create)
{
    if (base.IsEmpty())
        return;
    Core::CCharString user(base);
    // Without an effect name the base itself becomes the user folder.
    if (effect != nullptr && *effect != '\0')
        System::AppendPathComponent(user, effect);
    m_userFolder = AsFolder(user);
    m_userSkinsFolder = AsFolder(Child(m_userFolder, "Skins"));
    m_userPresetsFolder = AsFolder(Child(m_userFolder, "Presets"));
    if (create) {
        // The parent comes first in the list. A folder that cannot be created is passed over, and
        // its path stays set.
        for (const Core::CCharString* folder : {&m_userFolder, &m_userSkinsFolder, &m_userPresetsFolder})
            (void)System::CreateDirectories(folder->GetString());
    }
}

void CAudioPluginFilePathsBase::SetPreferences(const Core::CCharString& folder)
{
    // The preferences folder then stays empty, which the plug-in model takes as a sign not to keep
    // global state.
    if (folder.IsEmpty())
        return;
    m_globalSettingsFile = Child(folder, "global.pref");
    m_preferencesFolder = AsFolder(folder);
}

void CAudioPluginFilePathsBase::SetIdentifier(const char* vendor, const char* package, const char* effect)
{
    // Replaces the old text before appending. Empty parts keep their separators: vendor "V", no
    // package and effect "E" give "V__E".
    m_identifier.AssignText(vendor);
    m_identifier.Append("_");
    m_identifier.Append(package);
    m_identifier.Append("_");
    m_identifier.Append(effect);
}

} // namespace Vesk::Audio::Plugin
