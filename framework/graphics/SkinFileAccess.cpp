/*
 * Decides which paths a skin's file operations may reach and resolves the names they pass. Confine
 * normalizes a path, places relative names for loading and writing below the write folder, then
 * applies the rule of the requested use; ResolveSkinFile finds the skin's own files. The rules
 * test whether a path lies below, or is the same place as, the folders of an SFolders record that
 * several objects may share. With m_trusted set, these folder rules are skipped.
 */
#include "framework/graphics/SkinFileAccess.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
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
    // Takes over the getter's buffer so that it is freed on return; null or a path that does not
    // start with '/' adds nothing.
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
        // Trailing slashes go so that "/a/" equals "/a"; the size test keeps the root "/" intact.
        while (real->size() > 1 && real->back() == '/')
            real->pop_back();
    }
    return realFolder == realPath;
}

// FNV-1a over the text, 32 bits.
std::uint32_t HashOf(const std::string& text)
{
    std::uint32_t hash = 2166136261u;
    // Reading unsigned bytes keeps values above 127 from being sign-extended into the hash.
    for (const unsigned char c : text)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

} // namespace

std::string GetSkinWriteFolder(const std::string& skinFile)
{
    const std::string file = Normalized(skinFile);
    std::vector<std::string> data;
    AddProductDataFolder(data);
    if (file.empty() || !System::IsAbsolutePath(file.c_str()) || data.empty())
        return {};
    const std::string name = std::filesystem::path(file).stem().string();
    char hash[16];
    // The hash covers the whole normalized path, so skins with the same file name in different
    // folders get separate write folders unless their hashes collide. Eight hex digits and the
    // terminator fit the buffer.
    std::snprintf(hash, sizeof hash, "%08x", static_cast<unsigned>(HashOf(file)));
    return data.front() + "/" + kSkinFilesFolder + "/" + (name.empty() ? std::string("skin") : name) + " " + hash;
}

const CSkinFileAccess::SFolders& CSkinFileAccess::Folders() const
{
    static const SFolders kNone;
    return m_folders != nullptr ? *m_folders : kNone;
}

// Copy on write: a record that other holders share is cloned before the change, so theirs stays as
// it was.
CSkinFileAccess::SFolders& CSkinFileAccess::ChangeFolders()
{
    if (m_folders == nullptr)
        m_folders = std::make_shared<SFolders>();
    else if (m_folders.use_count() > 1)
        m_folders = std::make_shared<SFolders>(*m_folders);
    return *m_folders;
}

std::vector<std::string> CSkinFileAccess::GetUserFolders() const
{
    // A userFolders that is set replaces the standard folders altogether, even when its list is
    // empty.
    if (const auto& folders = Folders().userFolders)
        return *folders;
    std::vector<std::string> folders;
    AddStandardFolder(&System::GetDocumentsFolder, folders);
    AddProductDataFolder(folders);
    return folders;
}

bool CSkinFileAccess::IsInsideAny(const std::vector<std::string>& folders, const std::string& path) const
{
    for (const std::string& folder : folders) {
        // Empty entries are skipped, so an unset folder matches no path.
        if (!folder.empty() && LeadsBelow(folder, path))
            return true;
    }
    return false;
}

bool CSkinFileAccess::IsListable(const std::string& folder) const
{
    const std::string& skinFolder = Folders().skinFolder;
    // The skin folder itself may be listed as well as what lies below it; IsSamePlace covers that
    // case. The user folders below are treated alike.
    if (IsOwnFile(folder) || (!skinFolder.empty() && IsSamePlace(skinFolder, folder)))
        return true;
    for (const std::string& user : GetUserFolders()) {
        if (!user.empty() && (LeadsBelow(user, folder) || IsSamePlace(user, folder)))
            return true;
    }
    return false;
}

bool CSkinFileAccess::IsOwnFile(const std::string& path) const
{
    const std::string& skinFolder = Folders().skinFolder;
    return !skinFolder.empty() && LeadsBelow(skinFolder, path);
}

bool CSkinFileAccess::IsInsideSkinsFolder(const std::string& path) const
{
    return IsOwnFile(path) || IsInsideAny(Folders().skinsFolders, path);
}

bool CSkinFileAccess::IsWritable(const std::string& path) const
{
    const std::string& writeFolder = Folders().writeFolder;
    // All tests come before the folder is made, so a refused path creates nothing. A path inside a
    // skins folder is refused even when the write folder contains it.
    if (writeFolder.empty() || !LeadsBelow(writeFolder, path) || IsInsideSkinsFolder(path))
        return false;
    // Made on the first write it allows; one that cannot be made lets the write fail.
    std::error_code error;
    std::filesystem::create_directories(writeFolder, error);
    return true;
}

bool CSkinFileAccess::Confine(ESkinFileUse use, const std::string& path, std::string& out) const
{
    // The output is filled even when the path is then refused, so callers must go by the result.
    out = Normalized(path);
    if (m_trusted)
        return !out.empty();
    const std::string& writeFolder = Folders().writeFolder;
    const bool ownName = use == ESkinFileUse::kWrite || use == ESkinFileUse::kLoad;
    // A relative name for loading or writing means one in the write folder: "a.txt" becomes the
    // write folder plus "/a.txt". The joined path still goes through the switch below, so joining
    // alone permits nothing.
    if (ownName && !out.empty() && !writeFolder.empty() && !System::IsAbsolutePath(out.c_str()))
        out = Normalized(writeFolder + "/" + out);
    // Refuses relative names for the other uses, and for loading and writing when there is no
    // write folder.
    if (!System::IsAbsolutePath(out.c_str()))
        return false;
    switch (use) {
    case ESkinFileUse::kReadSkinFile: return IsOwnFile(out);
    case ESkinFileUse::kLoad:
        return IsOwnFile(out) || IsInsideAny(GetUserFolders(), out) || (!writeFolder.empty() && LeadsBelow(writeFolder, out));
    case ESkinFileUse::kWrite: return IsWritable(out);
    // Skins folders stay closed to this use even when they lie inside a user folder.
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
        // Handed back as given, without the normalization that Confine applies.
        out = name;
        return true;
    }
    // Relative names are resolved against the skin folder here because Confine refuses them for
    // kReadSkinFile; an absolute name must lie below that folder.
    if (name[0] != '/')
        return ResolveSkinPath(Folders().skinFolder, name, out, nullptr);
    return Confine(ESkinFileUse::kReadSkinFile, name, out);
}

} // namespace Vesk::Graphics
