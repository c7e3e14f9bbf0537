#include "framework/core/system/DirectoryOperations.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/system/CDirectoryWalker.h"
#include "framework/core/system/CaseConversion.h"
#include "framework/core/system/Paths.h"

namespace Vesk::System {

using Core::CCharString;

namespace {

bool IsDotEntry(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

std::string Join(const char* folder, const char* name)
{
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + name;
}

} // namespace

bool DeleteFolderRecursively(const char* path)
{
    if (!IsDirectory(path))
        return false;
    bool ok = true;
    CDirectoryWalker walker(path);
    for (walker.First(); !walker.IsEnd(); walker.Next()) {
        const char* name = walker.GetValue();
        if (IsDotEntry(name))
            continue;
        std::string child = Join(path, name);
        if (walker.IsDirectory()) {
            if (!DeleteFolderRecursively(child.c_str()))
                ok = false;
        } else if (std::remove(child.c_str()) != 0) {
            ok = false;
        }
    }
    if (std::remove(path) != 0)
        ok = false;
    return ok;
}

bool FindPackage(const char* folder, const char* name, char** found, bool searchInsidePackages, IFindFileCheck* check)
{
    if (found)
        *found = nullptr;
    if (!folder)
        return false;
    CDirectoryWalker walker(folder);
    for (walker.First(); !walker.IsEnd(); walker.Next()) {
        const char* entry = walker.GetValue();
        if (!walker.IsDirectory() || IsDotEntry(entry))
            continue;
        std::string path = Join(folder, entry);
        if (IsPackage(path.c_str())) {
            bool match = check ? check->Check(folder, entry) : (name && std::strcmp(entry, name) == 0);
            if (match) {
                if (found)
                    *found = Core::DuplicateText(path.c_str());
                return true;
            }
            if (searchInsidePackages && FindPackage(path.c_str(), name, found, true, check))
                return true;
        } else if (FindPackage(path.c_str(), name, found, searchInsidePackages, check)) {
            return true;
        }
    }
    return false;
}

CCharString GetCaseCorrectPath(const char* path)
{
    CCharString normalized(path);
    NormalizePath(normalized);
    const std::vector<std::string> parts = SplitPathComponents(normalized.GetString());
    CCharString matched;
    CCharString corrected;
    size_t first = 0;
    if (parts.size() > 1 && parts[0].empty()) {
        matched.SetString("/");
        corrected.SetString("/");
        first = 1;
    }
    for (size_t i = first; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        // The corrected prefix is the one that exists on a case-sensitive file system.
        CDirectoryWalker walker(corrected.IsEmpty() ? "." : corrected.GetString());
        std::string onDisk;
        bool exact = false;
        for (walker.First(); !walker.IsEnd(); walker.Next()) {
            if (part == walker.GetValue()) {
                onDisk = part;
                exact = true;
                break;
            }
        }
        if (!exact) {
            std::unique_ptr<char[]> lowerPart(ToLowerCase(part.c_str()));
            for (walker.First(); !walker.IsEnd(); walker.Next()) {
                std::unique_ptr<char[]> lowerEntry(ToLowerCase(walker.GetValue()));
                if (std::strcmp(lowerPart.get(), lowerEntry.get()) == 0) {
                    onDisk = walker.GetValue();
                    break;
                }
            }
            if (onDisk.empty())
                break;
        }
        AppendPathComponent(matched, part.c_str());
        AppendPathComponent(corrected, onDisk.c_str());
    }
    if (!matched.IsEmpty())
        normalized.ReplaceAll(matched.GetString(), corrected.GetString());
    return normalized;
}

} // namespace Vesk::System
