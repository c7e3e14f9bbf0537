/*
 * Assembles user folders and derives data and bundle folders from executable paths. The user
 * folder functions fetch a base folder from the system layer and let MakeFolderPath append the
 * levels; the module functions take a path from CModulePath and apply the same rules that callers
 * can use on a path of their own. No state is kept between calls.
 */
#include "audio/plugin/paths/DataFolders.h"

#include <memory>

#include "framework/core/system/CModulePath.h"
#include "framework/core/system/DataFolder.h"
#include "framework/core/system/Paths.h"
#include "framework/core/system/StandardFolders.h"

namespace Vesk::Audio::Plugin {

namespace {

// Takes over an array made with new[] and frees it on return, after the result has been built from
// it.
Core::CCharString TakeText(char* text)
{
    const std::unique_ptr<char[]> owned(text);
    return Core::CCharString(text);
}

} // namespace

Core::CCharString MakeFolderPath(const char* base, const char* sub, const char* name, bool create)
{
    Core::CCharString path(base);
    if (path.IsEmpty())
        return path;
    // Creation results are ignored: the returned path tells where the folder belongs, not that it
    // exists.
    if (create)
        (void)System::CreateDirectories(path.GetString());
    for (const char* part : {sub, name}) {
        if (part == nullptr || *part == '\0')
            continue;
        System::AppendPathComponent(path, part);
        if (create)
            (void)System::CreateDirectories(path.GetString());
    }
    return path;
}

Core::CCharString GetModuleName()
{
    const System::CModulePath module(nullptr);
    return System::GetFileNameWithoutExtension(module.GetPath());
}

Core::CCharString GetUserPreferencesFolder(const char* sub, bool create)
{
    char* folder = nullptr;
    System::GetUserPreferencesFolder(&folder);
    const Core::CCharString base = TakeText(folder);
    return MakeFolderPath(base.GetString(), sub, GetModuleName().GetString(), create);
}

bool GetVendorPreferencesFolder(const char* vendor, Core::CCharString& path, bool create)
{
    // A null or empty vendor falls back to kDefaultVendor, so the vendor level is never left out.
    path = GetUserPreferencesFolder(vendor != nullptr && vendor[0] != 0 ? vendor : kDefaultVendor, create);
    return path.GetLength() > 0;
}

Core::CCharString GetUserDocumentsFolder(const char* sub, const char* name, bool create)
{
    char* folder = nullptr;
    System::GetDocumentsFolder(&folder);
    const Core::CCharString base = TakeText(folder);
    return MakeFolderPath(base.GetString(), sub, name, create);
}

Core::CCharString GetModuleDocumentsFolder(const char* sub, bool create)
{
    return GetUserDocumentsFolder(sub, GetModuleName().GetString(), create);
}

Core::CCharString GetDataFolderOf(const char* executablePath)
{
    return System::GetDataFolderOf(executablePath);
}

Core::CCharString GetBundlePathOf(const char* executablePath)
{
    Core::CCharString path(executablePath);
    System::NormalizePath(path);
    Core::CCharString folder(path);
    System::ToParentPath(folder);
    if (!System::IsBundleCodeFolder(folder))
        return path;
    // The code folder lies two levels below the bundle: /x/Name.ext/Contents/x86_64-linux is cut
    // back to /x/Name.ext.
    System::ToParentPath(folder);
    System::ToParentPath(folder);
    return folder;
}

Core::CCharString GetModuleDataFolder()
{
    const System::CModulePath module(nullptr);
    return GetDataFolderOf(module.GetPath());
}

Core::CCharString GetApplicationDataFolder()
{
    const System::CModulePath executable;
    return GetDataFolderOf(executable.GetPath());
}

Core::CCharString GetModuleBundlePath()
{
    const System::CModulePath module(nullptr);
    return GetBundlePathOf(module.GetPath());
}

} // namespace Vesk::Audio::Plugin
