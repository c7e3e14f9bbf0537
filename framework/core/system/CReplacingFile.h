#pragma once
// Writing a file over the one a user has without ever leaving it empty or half written: the new
// content goes to a temporary file beside it, which is flushed to the disk and renamed over the
// file only once everything was written. A kill, a full disk or a failed write at any moment
// leaves either the old file or the whole new one, never a mix; a write given up removes its
// temporary and leaves the old file as it was.
//
// - The temporary is named after the file: its name, kTemporaryMarker and six letters or digits
//   ("Song.preset.lumbra-tmp-Xa3k9Q"); only such names are ever swept as leftovers of a kill.
// - A path that is a symbolic link is written where the link leads, so the link stays a link.
// - The new file keeps the permission bits of the file it replaces (0644 for a new file). A path
//   that names something other than a regular file (a folder, a device) is not replaced.
//
// One thread at a time per object; any thread.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace Vesk::System {

class CReplacingFile {
public:
    static constexpr std::string_view kTemporaryMarker = ".lumbra-tmp-";

    explicit CReplacingFile(const char* path);
    // Removes the temporary unless it was committed.
    ~CReplacingFile();
    CReplacingFile(const CReplacingFile&) = delete;
    CReplacingFile& operator=(const CReplacingFile&) = delete;

    // Creates the temporary beside the file; false (GetError tells why) when it cannot be made.
    [[nodiscard]] bool Open();
    // The temporary as a stream for writing (null before Open); after Commit it is the file itself,
    // and what is written then goes straight to it.
    [[nodiscard]] std::FILE* GetFile() const { return m_file; }
    // Writes all the bytes; false when a write failed (the failure is remembered for Commit).
    bool Write(const void* data, std::size_t size);
    // Puts everything written on the disk and renames the temporary over the file: true when the
    // file now holds the new content. False, the old file untouched and the temporary removed,
    // when any write since Open failed or the flush or the rename did.
    [[nodiscard]] bool Commit();
    // Closes the stream; a temporary not committed is removed (the old file stays). False only
    // when closing a committed file reported an error.
    bool Close();

    // The errno of the first failure (0 when none).
    [[nodiscard]] int GetError() const { return m_error; }
    // The file the writer replaces (a link's target once opened).
    [[nodiscard]] const std::string& GetPath() const { return m_path; }

    // Whether fileName is the name of a temporary made for a file named targetName.
    [[nodiscard]] static bool IsTemporaryName(std::string_view fileName, std::string_view targetName);
    // Removes the temporaries that killed writes of the file left beside it (regular files only,
    // never what a link points to). Only for a file that no other writer may be writing now.
    static void RemoveLeftovers(const char* path);

private:
    bool Fail(int error);
    void Discard();

    std::string m_path;
    std::string m_temporary;
    std::FILE* m_file = nullptr;
    int m_error = 0;
    bool m_committed = false;
};

// The text written over the file through a CReplacingFile: true when the file holds it whole;
// false, with errno set and the old file kept, when it does not.
[[nodiscard]] bool WriteFileReplacing(const char* path, std::string_view text);

} // namespace Vesk::System
