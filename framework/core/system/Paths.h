#pragma once
// Path text and file system helpers. Paths always use '/' as the separator.
// Operations on a CCharString work in place unless they return a new string;
// returned NUL-terminated texts are array-new and freed by the caller.
#include "framework/core/core/CCharString.h"

#include <string>
#include <vector>

namespace Vesk::System {

// Separators and path text.
char GetPathSeparator();
const char* GetPathSeparatorString();
void ToForwardSlashes(Core::CCharString& path);
// The texts between the slashes, empty ones included: "/a//b" gives "", "a", "", "b".
std::vector<std::string> SplitPathComponents(const std::string& path);
// The components of a relative path, appended to kept with empty ones and "." dropped and ".."
// resolved by the text alone; false when a ".." would climb above where the path starts.
[[nodiscard]] bool ResolveRelativeComponents(const std::string& relative, std::vector<std::string>& kept);
bool IsAbsolutePath(const char* path);
void AppendPathComponent(Core::CCharString& path, const char* name);
void EnsureTrailingSlash(Core::CCharString& path);
Core::CCharString GetFolderPart(const char* path);
Core::CCharString GetExtension(const char* path);
void InsertBeforeExtension(Core::CCharString& path, const char* text);
Core::CCharString GetFileNamePart(const char* path);
Core::CCharString GetFileNameWithoutExtension(const char* path);
void NormalizePath(Core::CCharString& path);
// The text NormalizePath makes of the path.
[[nodiscard]] std::string NormalizedPathText(std::string path);
void ToParentPath(Core::CCharString& path);
bool MakeAbsolutePath(Core::CCharString& path, const char* baseFolder);
bool MakeRelativePath(Core::CCharString& path, const char* baseFolder);
// False here: Linux file systems compare names byte by byte.
bool IsCaseInsensitiveFileSystem();

namespace Detail {
// MakeRelativePath with the file system's case rule given explicitly.
bool MakeRelativePath(Core::CCharString& path, const char* baseFolder, bool caseInsensitive);
} // namespace Detail

// File system.
bool PathExists(const char* path);
// Where path really leads: its nearest existing ancestor (the path itself when it exists) with
// every symbolic link resolved, followed by the components below it that do not exist yet, as
// written. False when an existing component cannot be
// resolved: a dangling or looping link, a component not searchable.
[[nodiscard]] bool ResolveExistingPath(const std::string& path, std::string& out);
bool IsDirectory(const char* path);
// A package is a bundle folder shown as one file: here, a folder whose name has
// an extension and that holds a "Contents" folder.
bool IsPackage(const char* path);
bool MakeDirectory(const char* path);
bool CreateDirectories(const char* path);
bool DeleteFile(const char* path);
bool DeleteEmptyFolder(const char* path);
// Whether the file system that holds the path (or its nearest existing folder) has less room left
// for an ordinary user's files than kFullDiskRoom: a write there fails for want of space.
inline constexpr unsigned long long kFullDiskRoom = 1024ull * 1024ull;
[[nodiscard]] bool IsDiskFull(const char* path);

// An exclusive lock file held through its open descriptor.
struct CLockFileRecord {
    char* path; // array-new
    int fd;
};

// Null when the file cannot be opened or another descriptor holds the lock.
CLockFileRecord* CreateLockFile(const char* path, bool createFolder);
void ReleaseLockFile(CLockFileRecord* record);

// Replaces '/', ':' and '\' by the replacement in place; true when the text is
// a usable name: not empty, not only replacement characters, not "." or "..".
bool MakeValidFileName(char* text, char replacement);
// Nothing is forbidden in folder paths here; only the result is computed.
bool MakeValidFolderPath(char* text, char replacement);

} // namespace Vesk::System
