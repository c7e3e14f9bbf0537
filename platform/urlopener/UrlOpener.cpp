#include "platform/urlopener/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string_view>

extern char** environ;

namespace Vesk::Platform::UrlOpener {

namespace {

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

} // namespace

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
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, arguments[0], nullptr, nullptr, arguments, environ) != 0)
        return false;
    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(pid, &status, 0);
    } while (waited < 0 && errno == EINTR);
    return waited == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

IUrlOpener& GetSystemUrlOpener()
{
    static CXdgUrlOpener opener;
    return opener;
}

} // namespace Vesk::Platform::UrlOpener
