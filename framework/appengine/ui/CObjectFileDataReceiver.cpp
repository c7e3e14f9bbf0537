/*
 * Turns a dropped file into the target object's new content. CanReceive and Receive both take the
 * path from the clipboard and put it through AcceptsFile, so hovering and dropping follow one
 * rule. Receive then has the loader read the file and, after a load that worked, fills in the path
 * and name strings.
 */
#include "framework/appengine/ui/CObjectFileDataReceiver.h"

#include <memory>
#include <sstream>

#include "framework/core/core/CCharString.h"
#include "framework/core/system/CClipboard.h"
#include "framework/core/system/Paths.h"
#include "framework/gui/input/CTypeNamesIterator.h"

namespace Vesk::AppEngine {

CObjectFileDataReceiver::CObjectFileDataReceiver(Runtime::IDynamicObject* target, const char* applicativeType,
                                                 DataModel::ICaptureParam* alive, std::string fileTypes, const char* rootFolders,
                                                 DataModel::ICaptureString* pathString, DataModel::ICaptureString* nameString)
    : m_fileTypes(std::move(fileTypes)), m_pathString(pathString), m_nameString(nameString)
{
    m_loader.SetTargetObject(target);
    m_loader.SetAliveParam(alive);
    m_loader.m_applicativeType = applicativeType != nullptr ? applicativeType : "";
    std::stringstream roots(rootFolders != nullptr ? rootFolders : "");
    // The list is split at commas and its order kept, since PathForString takes the first root
    // that matches. "a,,b" gives two roots.
    for (std::string root; std::getline(roots, root, ',');) {
        if (root.empty())
            continue;
        Core::CCharString normalised(root.c_str());
        System::NormalizePath(normalised);
        m_roots.emplace_back(normalised.GetString());
    }
}

Containers::IConstValueIterator<const char*>* CObjectFileDataReceiver::CreateTypesIterator()
{
    return new GUI::CTypeNamesIterator({System::GetFileFormat()});
}

bool CObjectFileDataReceiver::AcceptsFile(const char* path) const
{
    if (m_fileTypes.empty() || m_fileTypes == "*.*")
        return true;
    const std::string name = path != nullptr ? path : "";
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.rfind('/');
    // A dot before the last slash belongs to a folder: "/a.b/kick" has its dot at 2 and its slash
    // at 4, so the file has no extension and is refused.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    // The last dot counts: "/a/kick.tar.gz" is looked up as "*.gz".
    const std::string pattern = "*" + name.substr(dot);
    return Core::ContainsItem(pattern.c_str(), m_fileTypes.c_str(), ',');
}

bool CObjectFileDataReceiver::CanReceive(System::IClipboard& clipboard)
{
    char* raw = nullptr;
    if (!System::GetFilePath(clipboard, &raw))
        return false;
    // GetFilePath hands over an array; holding it here frees it on both outcomes of the check.
    std::unique_ptr<char[]> path(raw);
    return AcceptsFile(path.get());
}

std::string CObjectFileDataReceiver::PathForString(const char* path) const
{
    for (const std::string& root : m_roots) {
        // MakeRelativePath writes its result into its argument, so every root starts from a fresh
        // copy. path must not be null.
        Core::CCharString relative(path);
        if (System::MakeRelativePath(relative, root.c_str()))
            return relative.GetString();
    }
    return path;
}

bool CObjectFileDataReceiver::Receive(System::IClipboard& clipboard)
{
    char* raw = nullptr;
    if (!System::GetFilePath(clipboard, &raw))
        return false;
    std::unique_ptr<char[]> path(raw);
    // Loaded from where the file is: a relative form would resolve against the working folder.
    if (!AcceptsFile(path.get()) || !m_loader.Load(path.get()))
        return false;
    // Reached after a successful load, so a refused or failed file leaves both strings as they
    // were.
    if (m_pathString != nullptr)
        m_pathString->SetValue(PathForString(path.get()).c_str());
    if (m_nameString != nullptr)
        m_nameString->SetValue(System::GetFileNameWithoutExtension(path.get()).GetString());
    return true;
}

} // namespace Vesk::AppEngine
