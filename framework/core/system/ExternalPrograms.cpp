#include "framework/core/system/ExternalPrograms.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/system/Paths.h"
#include "platform/foundation/StandardFolders.h"

extern char** environ;

namespace Vesk::System {

namespace {

constexpr const char* kOpener = "xdg-open";

// Runs the program (looked up in PATH when the name has no '/') with the
// arguments and waits; true when it exited with status 0.
bool RunAndWait(const std::vector<std::string>& command)
{
    std::vector<std::string> storage = command;
    std::vector<char*> arguments;
    for (std::string& s : storage)
        arguments.push_back(s.data());
    arguments.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, arguments[0], nullptr, nullptr, arguments.data(), environ) != 0)
        return false;
    int status = 0;
    pid_t r;
    do {
        r = waitpid(pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    return r == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

namespace Detail {

bool OpenWithApplication(const char* opener, const char* path, const char* application)
{
    std::string target = path ? path : "";
    if (!target.empty() && target[0] == '-')
        return false;
    std::string app = application ? application : "";
    if (app == "Finder") {
        if (target.empty()) {
            if (!Platform::Foundation::GetStandardFolder(Platform::Foundation::EStandardFolder::kHome, target))
                return false;
        } else if (IsDirectory(target.c_str())) {
            // A folder is shown as it is.
        } else {
            std::string folder = GetFolderPart(target.c_str()).GetString();
            target = folder.empty() ? "." : folder;
        }
        return RunAndWait({opener, target});
    }
    if (!app.empty()) {
        std::vector<std::string> command{app};
        if (!target.empty())
            command.push_back(target);
        return RunAndWait(command);
    }
    if (target.empty())
        return false;
    return RunAndWait({opener, target});
}

} // namespace Detail

bool OpenWithApplication(const char* path, const char* application)
{
    return Detail::OpenWithApplication(kOpener, path, application);
}

bool RevealInFinder(const char* path)
{
    return OpenWithApplication(path, "Finder");
}

std::string FindProgramInPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string candidate = (end > start ? folders.substr(start, end - start) : ".") + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

bool HasDesktopOpener()
{
    return !FindProgramInPath(kOpener).empty();
}

int RunCommand(const char* command, Core::CCharString* output)
{
    if (!command)
        return EINVAL;
    if (!output)
        return std::system(command);
    FILE* pipe = popen(command, "r");
    if (!pipe)
        return errno;
    char chunk[128];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk - 1, pipe)) > 0)
        output->AppendN(chunk, static_cast<int>(n));
    return pclose(pipe);
}

} // namespace Vesk::System
