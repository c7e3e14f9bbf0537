#pragma once
// Iterates the entries of one folder in the file system's order, "." and ".."
// included. The walk starts with First; a folder that cannot be opened walks
// like an empty one.
#include <dirent.h>

#include "framework/core/containers/IConstValueIterator.h"
#include "framework/core/core/CCharString.h"

namespace Vesk::System {

class CDirectoryWalker : public virtual Containers::IConstValueIterator<const char*> {
public:
    explicit CDirectoryWalker(const char* folder);
    // Closes a stream that is still open.
    ~CDirectoryWalker() override;
    CDirectoryWalker(const CDirectoryWalker&) = delete;
    CDirectoryWalker& operator=(const CDirectoryWalker&) = delete;

    bool IsEnd() const override;
    void Reset() override;
    void First() override;
    void Next() override;
    // The current entry's name, null when there is none.
    const char* GetValue() const override;
    // The listing reports the current entry as a folder (entries of unreported type are not).
    virtual bool IsDirectory() const;

private:
    DIR* m_stream = nullptr;
    dirent* m_entry = nullptr;
    Core::CCharString m_folder;
};

} // namespace Vesk::System
