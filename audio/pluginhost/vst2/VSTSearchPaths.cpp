/*
 * Finds VST 2 plug-in files and supplies the settings that say where to look. FindVSTFile takes
 * the file name from a stored path and runs SearchFolder on each root folder in turn, depth first,
 * until one entry matches. The remaining functions give the file extension, the default folders
 * and the user's folder preference.
 */
#include "audio/pluginhost/vst2/VSTSearchPaths.h"

#include <sys/stat.h>

#include <cstring>

#include "audio/pluginhost/common/PluginFormats.h"
#include "framework/core/runtime/INamedObjectsFactory.h"
#include "framework/core/system/CDirectoryWalker.h"
#include "framework/core/system/CRootPathList.h"
#include "framework/core/system/IFindFileCheck.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::VSTHost {

namespace {

constexpr const char* kOldPathsPreference = "vst_plugins_path";

bool IsRegularFile(const std::string& path)
{
    // stat follows links, so a link to a plug-in file passes here while a link to a folder does
    // not.
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool SearchFolder(const std::string& folder, const std::string& name, System::IFindFileCheck* check, int depth,
                  std::string& found)
{
    System::CDirectoryWalker walker(folder.c_str());
    for (walker.First(); !walker.IsEnd(); walker.Next()) {
        const char* entry = walker.GetValue();
        // Hidden entries are skipped, and "." and ".." with them, which would otherwise lead the
        // search in circles.
        if (entry == nullptr || entry[0] == '.')
            continue;
        const std::string path = folder + "/" + entry;
        const bool folderEntry = walker.IsDirectory();
        // A package is a folder on disk but counts as one plug-in, so it falls through to the
        // match below and is not descended into.
        if (folderEntry && !System::IsPackage(path.c_str())) {
            // The root folder has depth 0, so with a limit of 16 the deepest folder listed lies 16
            // levels below it.
            if (depth < kMaxVSTSearchDepth && SearchFolder(path, name, check, depth + 1, found))
                return true;
            continue;
        }
        if (!folderEntry && !IsRegularFile(path))
            continue;
        // A given check decides alone; the name is then not compared.
        if (check != nullptr ? check->Check(folder.c_str(), entry) : name == entry) {
            found = path;
            return true;
        }
    }
    return false;
}

} // namespace

const char* GetVSTFileExtension()
{
    return "so";
}

const std::string& GetDefaultVSTSearchPath()
{
    static const std::string folders = PluginHost::GetDefaultVSTFolders();
    return folders;
}

DataModel::IConstCaptureString* FindVSTPathsPreference(const Runtime::INamedObjectsFactory& filter)
{
    const char* type = Runtime::TTypeInfo<DataModel::IConstCaptureString>::Id();
    // The order is the precedence: the old key is asked for only when the first yields no object.
    for (const char* name : {PluginHost::kVSTPathsPreference, kOldPathsPreference})
        if (void* object = filter.CreateNamedObject(name, type, nullptr))
            return static_cast<DataModel::IConstCaptureString*>(object);
    return nullptr;
}

bool FindVSTFile(const System::CRootPathList& folders, std::string& path, System::IFindFileCheck* check)
{
    // Only the last part of the path counts, so a plug-in moved to another folder is found again.
    // The path is overwritten on success alone and keeps its old value when the search fails.
    const std::string name = System::GetFileNamePart(path.c_str()).GetString();
    for (int i = 0; i < folders.GetCount(); ++i) {
        std::string found;
        if (SearchFolder(folders.GetRootPath(i), name, check, 0, found)) {
            path = found;
            return true;
        }
    }
    return false;
}

} // namespace Vesk::Audio::VSTHost
