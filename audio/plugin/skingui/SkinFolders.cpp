#include "audio/plugin/skingui/SkinFolders.h"

#include <cstring>

#include "framework/core/system/CSortedDirectoryWalker.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::Plugin {

namespace {

constexpr const char* kSkinExtension = ".xml";

std::string JoinEntry(const char* folder, const char* name)
{
    std::string path = folder != nullptr ? folder : "";
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + name;
}

// The text from the last dot of the last component on (empty without a dot there).
std::string ExtensionOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    return path.substr(dot);
}

// One subfolder of the user skins folder, one level deep.
int AddSubfolderSkins(const std::string& fullPath, CSkinFolder& folder)
{
    const std::string name = MakeSkinDisplayName(fullPath);
    CSkinFolder inner(name.c_str());
    const int count = ScanSkinFolder(fullPath.c_str(), inner, false);
    if (count == 1) {
        SkinFile only = inner.ItemAt(0);
        only.name = name;
        folder.AddItem(std::move(only));
    } else if (count > 1) {
        CSkinFolder& sub = folder.AddSubFolder(name.c_str());
        for (int i = 0; i < inner.GetItemCount(); ++i)
            sub.AddItem(inner.ItemAt(i));
    }
    return count;
}

} // namespace

std::string MakeSkinDisplayName(const std::string& fullPath)
{
    const std::size_t slash = fullPath.find_last_of('/');
    std::string name = slash == std::string::npos ? fullPath : fullPath.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

int ScanSkinFolder(const char* path, CSkinFolder& folder, bool withSubfolders)
{
    if (path == nullptr || *path == '\0')
        return 0;
    int count = 0;
    System::CSortedDirectoryWalker walker(path, System::CSortedDirectoryWalker::kSortByStem);
    for (walker.First(); !walker.IsEnd(); walker.Next()) {
        const char* entry = walker.GetValue();
        if (entry == nullptr || std::strcmp(entry, ".") == 0 || std::strcmp(entry, "..") == 0)
            continue;
        const std::string fullPath = JoinEntry(path, entry);
        // The walker's type may be unknown or a link: the file system decides.
        if (walker.IsDirectory() || System::IsDirectory(fullPath.c_str())) {
            // A directory is never a skin, also when its name ends in ".xml".
            if (withSubfolders)
                count += AddSubfolderSkins(fullPath, folder);
            continue;
        }
        if (ExtensionOf(fullPath) != kSkinExtension)
            continue;
        folder.AddItem(SkinFile{MakeSkinDisplayName(fullPath), fullPath});
        ++count;
    }
    return count;
}

} // namespace Vesk::Audio::Plugin
