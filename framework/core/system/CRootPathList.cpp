#include "framework/core/system/CRootPathList.h"

#include <string>
#include <string_view>

#include "framework/core/system/DirectoryOperations.h"
#include "framework/core/system/Paths.h"

namespace Vesk::System {

using Core::CCharString;

const char* CRootPathList::GetRootPath(int index) const
{
    if (m_roots.empty())
        return nullptr;
    return (IsValidIndex(index) ? m_roots[static_cast<size_t>(index)] : m_roots.front()).GetString();
}

void CRootPathList::AddFromText(const char* text, char separator)
{
    if (!text)
        return;
    const std::string_view all = text;
    for (size_t start = 0;;) {
        const size_t end = all.find(separator, start);
        const std::string item = NormalizedPathText(
            std::string(all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
        if (!item.empty())
            m_roots.emplace_back(item.c_str());
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
}

int CRootPathList::ResolvePath(CCharString& path, bool mustExist, int preferredIndex) const
{
    if (IsAbsolutePath(path.GetString()))
        return -1;
    auto tryRoot = [&](int index) {
        CCharString candidate(path);
        MakeAbsolutePath(candidate, m_roots[static_cast<size_t>(index)].GetString());
        if (mustExist && !PathExists(candidate.GetString()))
            return false;
        path = candidate;
        return true;
    };
    return TryRoots(preferredIndex, tryRoot);
}

int CRootPathList::MakePathRelative(CCharString& path) const
{
    NormalizePath(path);
    // Each root is tried on a copy, so that a path equal to one root is not
    // emptied before the others are tried.
    for (int i = 0; i < GetCount(); ++i) {
        CCharString candidate(path);
        if (MakeRelativePath(candidate, m_roots[static_cast<size_t>(i)].GetString())) {
            path = candidate;
            return i;
        }
    }
    return -1;
}

int CRootPathList::FindPackageInRoots(CCharString& path, int preferredIndex, bool searchInsidePackages,
                                      IFindFileCheck* check) const
{
    CCharString name = GetFileNamePart(path.GetString());
    if (name.IsEmpty())
        return -1;
    auto tryRoot = [&](int index) {
        char* found = nullptr;
        if (!FindPackage(m_roots[static_cast<size_t>(index)].GetString(), name.GetString(), &found, searchInsidePackages, check))
            return false;
        path.Attach(found);
        return true;
    };
    return TryRoots(preferredIndex, tryRoot);
}

} // namespace Vesk::System
