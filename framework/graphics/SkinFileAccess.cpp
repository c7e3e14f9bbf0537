#include "framework/graphics/SkinFileAccess.h"

#include <memory>

#include "framework/core/system/Paths.h"
#include "framework/core/system/StandardFolders.h"
#include "framework/graphics/SkinPaths.h"

namespace Vesk::Graphics {

namespace {

using FolderGetter = void (*)(char**);

void AddStandardFolder(FolderGetter get, std::vector<std::string>& folders)
{
    char* folder = nullptr;
    get(&folder);
    const std::unique_ptr<char[]> owned(folder);
    if (folder != nullptr && folder[0] == '/')
        folders.emplace_back(folder);
}

std::string Normalized(const std::string& path)
{
    Core::CCharString text(path.c_str());
    System::NormalizePath(text);
    return text.GetString();
}

// The product's folder below the user's data folder; nothing without that folder.
void AddProductDataFolder(std::vector<std::string>& folders)
{
    std::vector<std::string> data;
    AddStandardFolder(&System::GetUserLibraryFolder, data);
    if (!data.empty())
        folders.push_back(data.front() + "/" + kProductDataFolder);
}

// Whether both absolute paths lead to the same place, links resolved.
bool IsSamePlace(const std::string& folder, const std::string& path)
{
    std::string realFolder;
    std::string realPath;
    if (!System::ResolveExistingPath(Normalized(folder), realFolder) || !System::ResolveExistingPath(path, realPath))
        return false;
    for (std::string* real : {&realFolder, &realPath}) {
        while (real->size() > 1 && real->back() == '/')
            real->pop_back();
    }
    return realFolder == realPath;
}

} // namespace

std::vector<std::string> CSkinFileAccess::GetUserFolders() const
{
    if (m_userFolders)
        return *m_userFolders;
    std::vector<std::string> folders;
    AddStandardFolder(&System::GetDocumentsFolder, folders);
    AddProductDataFolder(folders);
    return folders;
}

bool CSkinFileAccess::IsInsideAny(const std::vector<std::string>& folders, const std::string& path) const
{
    for (const std::string& folder : folders) {
        if (!folder.empty() && LeadsBelow(folder, path))
            return true;
    }
    return false;
}

bool CSkinFileAccess::IsListable(const std::string& folder) const
{
    if (IsOwnFile(folder) || (!m_skinFolder.empty() && IsSamePlace(m_skinFolder, folder)))
        return true;
    for (const std::string& user : GetUserFolders()) {
        if (!user.empty() && (LeadsBelow(user, folder) || IsSamePlace(user, folder)))
            return true;
    }
    return false;
}

bool CSkinFileAccess::IsOwnFile(const std::string& path) const
{
    return !m_skinFolder.empty() && LeadsBelow(m_skinFolder, path);
}

bool CSkinFileAccess::IsInsideSkinsFolder(const std::string& path) const
{
    return IsOwnFile(path) || IsInsideAny(m_skinsFolders, path);
}

bool CSkinFileAccess::Confine(ESkinFileUse use, const std::string& path, std::string& out) const
{
    out = Normalized(path);
    if (m_trusted)
        return !out.empty();
    if (!System::IsAbsolutePath(out.c_str()))
        return false;
    switch (use) {
    case ESkinFileUse::kReadSkinFile: return IsOwnFile(out);
    case ESkinFileUse::kLoad: return IsOwnFile(out) || IsInsideAny(GetUserFolders(), out);
    case ESkinFileUse::kWrite:
    case ESkinFileUse::kOpen: return IsInsideAny(GetUserFolders(), out) && !IsInsideSkinsFolder(out);
    case ESkinFileUse::kList: return IsListable(out);
    }
    return false;
}

bool CSkinFileAccess::ResolveSkinFile(const std::string& name, std::string& out) const
{
    out.clear();
    if (name.empty())
        return false;
    if (m_trusted) {
        out = name;
        return true;
    }
    if (name[0] != '/')
        return ResolveSkinPath(m_skinFolder, name, out, nullptr);
    return Confine(ESkinFileUse::kReadSkinFile, name, out);
}

} // namespace Vesk::Graphics
