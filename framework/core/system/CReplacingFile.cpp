/*
 * Writes new content to a temporary in the target's folder and renames it over the target, so the
 * name leads to the old content or the complete new one. Open, Write and Commit run in that order;
 * the first error sticks, and makes later writes and the commit fail. Until Commit succeeds, Close
 * and the destructor delete the temporary, while RemoveLeftovers clears those of runs that ended
 * before either.
 */
#include "framework/core/system/CReplacingFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <memory>

namespace Vesk::System {

namespace {

// mkstemp's six letters and digits.
constexpr std::size_t kRandomTail = 6;
constexpr mode_t kNewFileMode = 0644;

// How much of the file's name the temporary's name keeps, so that it stays a valid name.
std::size_t KeptNameBytes(std::string_view targetName)
{
    // IsTemporaryName cuts long names by this same rule, so both must change together.
    const std::size_t room = NAME_MAX - CReplacingFile::kTemporaryMarker.size() - kRandomTail;
    return std::min(targetName.size(), room);
}

// Gives 2 for "a/b.txt" and 0 for "b.txt"; for "a/" it equals the length, which callers take as no
// file name.
std::size_t NameStart(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// Where a symbolic link leads; the path itself when it is no link or leads nowhere that exists
// (a dangling link is then replaced by the file).
std::string FollowLink(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved != nullptr ? std::string(resolved.get()) : path;
}

} // namespace

CReplacingFile::CReplacingFile(const char* path) : m_path(path != nullptr ? path : "") {}

CReplacingFile::~CReplacingFile()
{
    (void)Close();
}

// Keeps the first error only; an error of 0 becomes EIO, so a failure never reads as success.
bool CReplacingFile::Fail(int error)
{
    if (m_error == 0)
        m_error = error != 0 ? error : EIO;
    errno = m_error;
    return false;
}

bool CReplacingFile::Open()
{
    if (m_file != nullptr || m_committed)
        return Fail(EBUSY);
    if (m_path.empty())
        return Fail(ENOENT);
    // With the link resolved, the rename replaces the file it leads to and keeps the link, and the
    // temporary lands on that file's own file system, as rename needs.
    m_path = FollowLink(m_path);
    const std::size_t nameStart = NameStart(m_path);
    if (nameStart == m_path.size())
        return Fail(EISDIR);
    mode_t mode = kNewFileMode;
    struct stat status {};
    if (::stat(m_path.c_str(), &status) == 0) {
        // Renaming over a folder, a device or a pipe would put a file where something else was.
        if (!S_ISREG(status.st_mode))
            return Fail(S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
        mode = status.st_mode & 07777;
    } else if (errno != ENOENT) {
        return Fail(errno);
    }
    const std::string_view name = std::string_view(m_path).substr(nameStart);
    m_temporary = m_path.substr(0, nameStart);
    // mkostemp overwrites the six X characters in place, so m_temporary then holds the real name.
    m_temporary.append(name.substr(0, KeptNameBytes(name))).append(kTemporaryMarker).append(kRandomTail, 'X');
    const int descriptor = ::mkostemp(m_temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        // No file was created, so Discard must find no name to unlink.
        m_temporary.clear();
        return Fail(errno);
    }
    m_file = ::fdopen(descriptor, "wb");
    // mkostemp creates the file for its owner only; fchmod ignores the umask, so the mode is set
    // exactly.
    if (m_file == nullptr || ::fchmod(descriptor, mode) != 0) {
        const int error = errno;
        // Without a stream nothing else owns the descriptor; otherwise the fclose in Discard
        // closes it.
        if (m_file == nullptr)
            ::close(descriptor);
        Discard();
        return Fail(error);
    }
    return true;
}

bool CReplacingFile::Write(const void* data, std::size_t size)
{
    if (m_file == nullptr)
        return Fail(EBADF);
    if (m_error != 0)
        return false;
    // An empty write succeeds without reading data.
    if (size > 0 && std::fwrite(data, 1, size, m_file) != size)
        return Fail(errno);
    return true;
}

bool CReplacingFile::Commit()
{
    if (m_file == nullptr || m_committed)
        return Fail(EBADF);
    // Each step runs only if none before it failed. The flush comes first because fsync reaches
    // only what stdio has already handed to the kernel.
    if (m_error == 0 && std::fflush(m_file) != 0)
        (void)Fail(errno);
    if (m_error == 0 && std::ferror(m_file) != 0)
        (void)Fail(EIO);
    // The content is on the disk before the name points to it, so that a power cut after the
    // rename cannot leave an empty file either.
    if (m_error == 0 && ::fsync(::fileno(m_file)) != 0)
        (void)Fail(errno);
    if (m_error == 0 && std::rename(m_temporary.c_str(), m_path.c_str()) != 0)
        (void)Fail(errno);
    if (m_error != 0) {
        Discard();
        errno = m_error;
        return false;
    }
    m_committed = true;
    // The rename used up this name, so nothing may unlink it later; the stream stays open until
    // Close.
    m_temporary.clear();
    return true;
}

bool CReplacingFile::Close()
{
    // Closing before a commit cancels the write and counts as success.
    if (!m_committed) {
        Discard();
        return true;
    }
    std::FILE* file = m_file;
    // Cleared first because fclose ends the stream even when it fails, so a second Close does
    // nothing.
    m_file = nullptr;
    return file == nullptr || std::fclose(file) == 0 || Fail(errno);
}

void CReplacingFile::Discard()
{
    // The clean-up calls may change errno, and callers still report the earlier error.
    const int error = errno;
    if (m_file != nullptr)
        (void)std::fclose(m_file);
    m_file = nullptr;
    if (!m_temporary.empty())
        (void)::unlink(m_temporary.c_str());
    m_temporary.clear();
    errno = error;
}

bool CReplacingFile::IsTemporaryName(std::string_view fileName, std::string_view targetName)
{
    const std::size_t kept = KeptNameBytes(targetName);
    const std::size_t head = kept + kTemporaryMarker.size();
    // The exact length is tested before the substr calls, which would throw if fileName were
    // shorter than kept.
    if (targetName.empty() || fileName.size() != head + kRandomTail || fileName.substr(0, kept) != targetName.substr(0, kept) ||
        fileName.substr(kept, kTemporaryMarker.size()) != kTemporaryMarker)
        return false;
    return std::all_of(fileName.begin() + static_cast<std::ptrdiff_t>(head), fileName.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

void CReplacingFile::RemoveLeftovers(const char* path)
{
    const std::string target = path != nullptr ? path : "";
    const std::size_t nameStart = NameStart(target);
    if (nameStart == target.size())
        return;
    const std::string folder = nameStart > 0 ? target.substr(0, nameStart) : std::string("./");
    const std::string_view name = std::string_view(target).substr(nameStart);
    struct SCloser {
        void operator()(DIR* directory) const { ::closedir(directory); }
    };
    std::unique_ptr<DIR, SCloser> directory(::opendir(folder.c_str()));
    if (directory == nullptr)
        return;
    while (const dirent* entry = ::readdir(directory.get())) {
        if (!IsTemporaryName(entry->d_name, name))
            continue;
        const std::string leftover = folder + entry->d_name;
        struct stat status {};
        // lstat does not follow links, so a link or folder with a matching name stays.
        if (::lstat(leftover.c_str(), &status) == 0 && S_ISREG(status.st_mode))
            (void)::unlink(leftover.c_str());
    }
}

bool WriteFileReplacing(const char* path, std::string_view text)
{
    CReplacingFile file(path);
    if (!file.Open() || !file.Write(text.data(), text.size()) || !file.Commit()) {
        // The destructor runs after this, and Discard preserves errno, so the caller still sees
        // the error.
        errno = file.GetError();
        return false;
    }
    return true;
}

} // namespace Vesk::System
