#pragma once
// The entries of one folder, read at First and handed out sorted: by whole
// names in byte order, or (mode 1) by the names' stems so that "a.txt" comes
// before "a b.txt". Both sorts are stable.
#include <vector>

#include "framework/core/containers/IConstValueIterator.h"
#include "framework/core/core/CCharString.h"

namespace Vesk::System {

class CSortedDirectoryWalker : public virtual Containers::IConstValueIterator<const char*> {
public:
    enum { kSortByName = 0, kSortByStem = 1 };

    CSortedDirectoryWalker(const char* folder, int sortMode);
    ~CSortedDirectoryWalker() override = default;

    bool IsEnd() const override;
    // Moves to the end; the entries stay.
    void Reset() override;
    // Reads the folder again, sorts and moves to the first entry.
    void First() override;
    void Next() override;
    const char* GetValue() const override;
    virtual bool IsDirectory() const;

    // Whether name a sorts before name b in the given mode.
    static bool Precedes(const char* a, const char* b, int sortMode);

private:
    struct SEntry {
        Core::CCharString name;
        bool isFolder;
    };

    std::vector<SEntry> m_entries;
    size_t m_cursor = 0; // m_entries.size() at the end
    Core::CCharString m_folder;
    int m_sortMode;
};

} // namespace Vesk::System
