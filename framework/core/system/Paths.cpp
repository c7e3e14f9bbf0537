#include "framework/core/system/Paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace Vesk::System {

using Core::CCharString;

namespace {

std::string ToStd(const CCharString& s)
{
    return std::string(s.GetString(), static_cast<size_t>(s.GetLength()));
}

std::string ToStd(const char* s)
{
    return s ? std::string(s) : std::string();
}

bool EndsWithSlash(const std::string& s)
{
    return !s.empty() && s.back() == '/';
}

std::string NormalizeText(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    if (path.find('.') == std::string::npos && path.find("//") == std::string::npos)
        return path;

    std::vector<std::string> parts = SplitPathComponents(path);
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] != "..")
            continue;
        for (size_t j = i; j-- > 0;) {
            if (parts[j] == "." || parts[j].empty())
                continue;
            if (parts[j] != "..") {
                parts[j].assign(1, '.');
                parts[i].assign(1, '.');
            }
            break;
        }
    }
    std::string result = !path.empty() && path[0] == '/' ? "/" : "";
    bool first = true;
    for (const std::string& part : parts) {
        if (part.empty() || part == ".")
            continue;
        if (!first)
            result += '/';
        result += part;
        first = false;
    }
    return result;
}

std::string ParentText(std::string path)
{
    for (;;) {
        path = NormalizeText(path);
        size_t s = path.rfind('/');
        std::string component;
        size_t cut;
        if (s != std::string::npos && path.size() == s + 1) {
            size_t prev = s > 0 ? path.rfind('/', s - 1) : std::string::npos;
            size_t from = prev == std::string::npos ? 0 : prev + 1;
            component = path.substr(from, s - from);
            cut = from;
        } else {
            component = s == std::string::npos ? path : path.substr(s + 1);
            cut = s == std::string::npos ? 0 : (s == 0 && !component.empty() ? 1 : s);
        }
        if (component == ".." || (s == std::string::npos && component != ".") || (cut == 0 && component.empty())) {
            if (!path.empty() && !EndsWithSlash(path))
                path += '/';
            path += "..";
            return path;
        }
        path.resize(cut);
        if (component != ".")
            return path;
    }
}

std::string LowerBytes(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool FolderExistsAfterMkdir(const char* path)
{
    if (mkdir(path, 0700) == 0)
        return true;
    return errno == EEXIST && IsDirectory(path);
}

} // namespace

std::vector<std::string> SplitPathComponents(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return parts;
}

bool ResolveRelativeComponents(const std::string& relative, std::vector<std::string>& kept)
{
    for (const std::string& part : SplitPathComponents(relative)) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (kept.empty())
                return false;
            kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    return true;
}

bool ResolveExistingPath(const std::string& path, std::string& out)
{
    out.clear();
    // Up to the nearest ancestor that exists (a link counts, even a dangling one).
    std::string existing = path.empty() ? std::string(".") : path;
    std::string missing;
    struct stat info = {};
    while (lstat(existing.c_str(), &info) != 0) {
        if (errno != ENOENT)
            return false;
        const size_t slash = existing.rfind('/');
        missing.insert(0, "/" + existing.substr(slash == std::string::npos ? 0 : slash + 1));
        existing = slash == std::string::npos ? "." : slash == 0 ? "/" : existing.substr(0, slash);
    }
    char resolved[PATH_MAX];
    if (realpath(existing.c_str(), resolved) == nullptr)
        return false;
    out = resolved;
    if (out == "/" && !missing.empty())
        out.clear();
    out += missing;
    return true;
}

char GetPathSeparator()
{
    return '/';
}

const char* GetPathSeparatorString()
{
    return "/";
}

void ToForwardSlashes(CCharString& path)
{
    if (path.IsEmpty())
        return;
    for (char* p = path.GetBuffer(); *p; ++p)
        if (*p == '\\')
            *p = '/';
}

bool IsAbsolutePath(const char* path)
{
    return path && path[0] == '/';
}

void AppendPathComponent(CCharString& path, const char* name)
{
    EnsureTrailingSlash(path);
    path.Append(name);
}

void EnsureTrailingSlash(CCharString& path)
{
    if (!path.IsEmpty() && path.GetString()[path.GetLength() - 1] != '/')
        path.Append("/");
}

CCharString GetFolderPart(const char* path)
{
    std::string s = ToStd(path);
    size_t slash = s.rfind('/');
    return CCharString(slash == std::string::npos ? "" : s.substr(0, slash + 1).c_str());
}

CCharString GetExtension(const char* path)
{
    std::string s = ToStd(path);
    size_t dot = s.rfind('.');
    return CCharString(dot == std::string::npos ? "" : s.substr(dot).c_str());
}

void InsertBeforeExtension(CCharString& path, const char* text)
{
    int dot = path.FindLastChar('.');
    if (dot >= 0 && path.GetString()[dot] == '.')
        path.Insert(text, dot);
}

CCharString GetFileNamePart(const char* path)
{
    std::string s = ToStd(path);
    while (!s.empty() && s.back() == '/')
        s.pop_back();
    size_t slash = s.rfind('/');
    return CCharString(slash == std::string::npos ? s.c_str() : s.substr(slash + 1).c_str());
}

CCharString GetFileNameWithoutExtension(const char* path)
{
    CCharString name = GetFileNamePart(path);
    int dot = name.FindLastChar('.');
    if (dot >= 0 && name.GetString()[dot] == '.')
        name.Truncate(dot);
    return name;
}

void NormalizePath(CCharString& path)
{
    path.SetString(NormalizeText(ToStd(path)).c_str());
}

std::string NormalizedPathText(std::string path)
{
    return NormalizeText(std::move(path));
}

void ToParentPath(CCharString& path)
{
    path.SetString(ParentText(ToStd(path)).c_str());
}

bool MakeAbsolutePath(CCharString& path, const char* baseFolder)
{
    NormalizePath(path);
    if (IsAbsolutePath(path.GetString()))
        return false;
    std::string base = NormalizeText(ToStd(baseFolder));
    if (!EndsWithSlash(base))
        base += '/';
    base += ToStd(path);
    path.SetString(base.c_str());
    return true;
}

bool IsCaseInsensitiveFileSystem()
{
    return false;
}

bool MakeRelativePath(CCharString& path, const char* baseFolder)
{
    return Detail::MakeRelativePath(path, baseFolder, IsCaseInsensitiveFileSystem());
}

namespace Detail {

bool MakeRelativePath(CCharString& path, const char* baseFolder, bool caseInsensitive)
{
    NormalizePath(path);
    if (!baseFolder || !*baseFolder)
        return false;
    std::string base = ToStd(baseFolder);
    if (caseInsensitive)
        base = LowerBytes(base);
    base = NormalizeText(base);
    if (!EndsWithSlash(base))
        base += '/';
    std::string copy = ToStd(path);
    if (caseInsensitive)
        copy = LowerBytes(copy);
    if (copy.compare(0, base.size(), base) == 0) {
        path.SetString(ToStd(path).substr(base.size()).c_str());
        return true;
    }
    if (copy == NormalizeText(base))
        path.SetString("");
    return false;
}

} // namespace Detail

bool PathExists(const char* path)
{
    return path && access(path, F_OK) == 0;
}

bool IsDirectory(const char* path)
{
    struct stat st {};
    return path && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsPackage(const char* path)
{
    if (!path || !IsDirectory(path))
        return false;
    CCharString name = GetFileNamePart(path);
    int dot = name.FindLastChar('.');
    if (dot <= 0 || name.GetString()[dot] != '.' || dot + 1 >= name.GetLength())
        return false;
    CCharString contents(path);
    AppendPathComponent(contents, "Contents");
    return IsDirectory(contents.GetString());
}

bool MakeDirectory(const char* path)
{
    return path && FolderExistsAfterMkdir(path);
}

bool CreateDirectories(const char* path)
{
    if (!path)
        return false;
    if (access(path, F_OK) == 0)
        return true;
    std::string copy = NormalizeText(path) + "/";
    if (copy == "./" || copy == "../" || copy == "/")
        return false;
    if (FolderExistsAfterMkdir(path))
        return true;
    std::string parent = ParentText(copy);
    if (!CreateDirectories(parent.c_str()))
        return false;
    return FolderExistsAfterMkdir(path);
}

bool DeleteFile(const char* path)
{
    return path && std::remove(path) == 0;
}

bool DeleteEmptyFolder(const char* path)
{
    return path && std::remove(path) == 0;
}

bool IsDiskFull(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return false;
    std::string folder = path;
    struct statvfs room {};
    while (::statvfs(folder.c_str(), &room) != 0) {
        const size_t slash = folder.find_last_of('/');
        if (slash == std::string::npos || folder.size() <= 1)
            return false;
        folder = slash == 0 ? "/" : folder.substr(0, slash);
    }
    return static_cast<unsigned long long>(room.f_bavail) * room.f_frsize < kFullDiskRoom;
}

CLockFileRecord* CreateLockFile(const char* path, bool createFolder)
{
    if (!path || !*path)
        return nullptr;
    if (createFolder) {
        CCharString normalized(path);
        NormalizePath(normalized);
        CCharString folder = GetFolderPart(normalized.GetString());
        if (!folder.IsEmpty())
            CreateDirectories(folder.GetString());
    }
    // 0644: a lock file is nobody else's to write.
    int fd = open(path, O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        return nullptr;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return nullptr;
    }
    return new CLockFileRecord{Core::DuplicateText(path), fd};
}

void ReleaseLockFile(CLockFileRecord* record)
{
    if (!record)
        return;
    flock(record->fd, LOCK_UN);
    close(record->fd);
    std::remove(record->path);
    delete[] record->path;
    delete record;
}

bool MakeValidFileName(char* text, char replacement)
{
    if (!text)
        return false;
    bool other = false;
    for (char* p = text; *p; ++p) {
        if (*p == '/' || *p == ':' || *p == '\\')
            *p = replacement;
        if (*p != replacement)
            other = true;
    }
    // "." and ".." name the folder itself and its parent, never a file in it.
    if (std::strcmp(text, ".") == 0 || std::strcmp(text, "..") == 0)
        return false;
    return other;
}

bool MakeValidFolderPath(char* text, char replacement)
{
    if (!text)
        return false;
    for (const char* p = text; *p; ++p)
        if (*p != replacement)
            return true;
    return false;
}

} // namespace Vesk::System
