/*
 * Decides which URLs and local documents may be opened and hands accepted URLs to an external
 * program. OpenUrl runs IsOpenableUrl itself before it starts anything, then waits for the
 * program's exit status. IsOpenableDocument is a separate check that returns the resolved path for
 * its caller to use.
 */
#include "platform/urlopener/UrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern char** environ;

namespace Vesk::Platform::UrlOpener {

namespace {

// Only text is folded to lower case, so prefix must be given in lower case. The folding covers
// ASCII letters and does not depend on the locale.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

bool HasControlOrBlank(std::string_view text)
{
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f)
            return true;
    }
    return false;
}

// What follows the scheme must name something: a host for the web, an address for mail.
bool HasTarget(std::string_view rest)
{
    return !rest.empty() && rest[0] != '/' && rest[0] != '?' && rest[0] != '#';
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && StartsWithNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// The first group header of a desktop entry, after a byte order mark, blank lines and comments.
bool StartsAsDesktopEntry(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t' || line.front() == '\r'))
            line.remove_prefix(1);
        // The first line that is neither blank nor a comment decides; nothing after it is looked
        // at.
        if (!line.empty() && line.front() != '#')
            return line.rfind("[Desktop Entry]", 0) == 0 || line.rfind("[KDE Desktop Entry]", 0) == 0;
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return false;
}

// A regular file that nothing marks as a program: no execute bit, not a desktop entry.
bool IsPlainDocument(const std::string& real)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer, and O_NOFOLLOW refuses a
    // symbolic link as the last part of the path.
    const int fd = ::open(real.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    char head[4096];
    ssize_t length = -1;
    // Type and mode come from the open descriptor, so they describe the same file that is read.
    // Whatever fails here leaves length at -1; an empty file reads 0 bytes and counts as a
    // document.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0)
        length = ::read(fd, head, sizeof head);
    (void)::close(fd);
    return length >= 0 && !StartsAsDesktopEntry(std::string_view(head, static_cast<size_t>(length)));
}

} // namespace

// Leaves real empty unless the answer is true. The suffix is tested on the given path and, for
// files, on the resolved one, since a link and its target can have different names.
bool IsOpenableDocument(const char* path, std::string& real)
{
    real.clear();
    if (path == nullptr || path[0] != '/' || EndsWithNoCase(path, ".desktop"))
        return false;
    char resolved[PATH_MAX];
    if (::realpath(path, resolved) == nullptr)
        return false;
    struct stat status {};
    if (::stat(resolved, &status) != 0)
        return false;
    const bool openable = S_ISDIR(status.st_mode) || (!EndsWithNoCase(resolved, ".desktop") && IsPlainDocument(resolved));
    if (openable)
        real = resolved;
    return openable;
}

bool IsOpenableUrl(const char* text)
{
    if (text == nullptr)
        return false;
    const std::string_view url(text);
    if (url.empty() || HasControlOrBlank(url))
        return false;
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (StartsWithNoCase(url, scheme))
            return HasTarget(url.substr(scheme.size()));
    }
    constexpr std::string_view kMail = "mailto:";
    if (StartsWithNoCase(url, kMail))
        return HasTarget(url.substr(kMail.size()));
    return false;
}

bool CXdgUrlOpener::OpenUrl(const char* url)
{
    if (!IsOpenableUrl(url))
        return false;
    std::string program = m_program;
    std::string argument = url;
    // The argument array wants writable strings, hence the local copies. The URL travels as one
    // argument, whatever characters it holds.
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t pid = -1;
    // The program is looked up along PATH and inherits this process's environment.
    if (posix_spawnp(&pid, arguments[0], nullptr, nullptr, arguments, environ) != 0)
        return false;
    int status = 0;
    pid_t waited;
    // A signal can interrupt the wait; trying again makes sure that the child is reaped and its
    // status known. The caller is blocked until the program exits.
    do {
        waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    // Ending by a signal or with a nonzero code counts as failure.
    return waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

IUrlOpener& GetSystemUrlOpener()
{
    // Created on the first call and shared by all callers.
    static CXdgUrlOpener opener;
    return opener;
}

} // namespace Vesk::Platform::UrlOpener
