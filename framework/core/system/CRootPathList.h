#pragma once
// The root folders against which relative paths in skins and presets are
// resolved, in the order they were added.
#include <vector>

#include "framework/core/core/CCharString.h"
#include "framework/core/system/IFindFileCheck.h"

namespace Vesk::System {

class CRootPathList {
public:
    bool IsEmpty() const { return m_roots.empty(); }
    int GetCount() const { return static_cast<int>(m_roots.size()); }
    // The root at a valid index, else the first root; null when the list is empty.
    const char* GetRootPath(int index) const;
    // Splits the text at the separator, normalises each item and appends the
    // non-empty ones (the list is not cleared first).
    void AddFromText(const char* text, char separator);
    // Makes a relative path absolute against the preferred root, else the first
    // other root (with mustExist, the first whose result exists). Returns the
    // root's index, or -1 with the path unchanged (always for an absolute path).
    int ResolvePath(Core::CCharString& path, bool mustExist, int preferredIndex) const;
    // The index of the first root the path lies below (the path is then relative
    // to it); -1 when there is none (the path is then normalised).
    int MakePathRelative(Core::CCharString& path) const;
    // Searches the roots (the preferred one first) for a package named like the
    // path's file name; on success the path becomes the full path found.
    int FindPackageInRoots(Core::CCharString& path, int preferredIndex, bool searchInsidePackages, IFindFileCheck* check) const;

private:
    bool IsValidIndex(int index) const { return index >= 0 && index < GetCount(); }
    // Tries the preferred root first, then the others in order; the index of the first root
    // for which tryRoot succeeds, or -1.
    template <class F>
    int TryRoots(int preferredIndex, F tryRoot) const
    {
        if (IsValidIndex(preferredIndex) && tryRoot(preferredIndex))
            return preferredIndex;
        for (int i = 0; i < GetCount(); ++i)
            if (i != preferredIndex && tryRoot(i))
                return i;
        return -1;
    }

    std::vector<Core::CCharString> m_roots;
};

} // namespace Vesk::System
