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

} // namespace

std::vector<std::string> CSkinFileAccess::GetUserFolders() const
{
    if (m_userFolders)
        return *m_userFolders;
    std::vector<std::string> folders;
    AddStandardFolder(&System::GetDocumentsFolder, folders);
    AddStandardFolder(&System::GetUserLibraryFolder, folders);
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
