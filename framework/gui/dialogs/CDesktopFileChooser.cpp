#include "framework/gui/dialogs/CDesktopFileChooser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "framework/core/system/ExternalPrograms.h"

extern char** environ;

namespace Vesk::GUI::Dialogs {

namespace {

std::string StartPath(const CDesktopFileChooser::SRequest& request)
{
    std::string path = request.folder.empty() ? std::string() : request.folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + request.file;
}

std::string Patterns(const CDesktopFileChooser::SRequest& request)
{
    std::string patterns;
    for (const std::string& type : request.types)
        patterns += (patterns.empty() ? "*." : " *.") + type;
    return patterns;
}

// Runs the program with the arguments, its standard output into text; the exit status, or -1
// when it could not be started.
int RunCapturing(const std::string& program, const std::vector<std::string>& arguments, std::string& text)
{
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    std::vector<std::string> storage{program};
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    (void)::close(ends[1]);
    if (spawned != 0) {
        (void)::close(ends[0]);
        return -1;
    }
    char chunk[512];
    for (;;) {
        const ssize_t count = ::read(ends[0], chunk, sizeof(chunk));
        if (count > 0 && text.size() < 65536)
            text.append(chunk, static_cast<size_t>(count));
        else if (count == 0 || (count < 0 && errno != EINTR))
            break;
    }
    (void)::close(ends[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

std::vector<std::string> CDesktopFileChooser::ZenityArguments(const SRequest& request)
{
    std::vector<std::string> arguments{"--file-selection", "--title=" + request.title};
    if (request.save)
        arguments.insert(arguments.end(), {"--save", "--confirm-overwrite"});
    if (request.folders)
        arguments.emplace_back("--directory");
    const std::string start = StartPath(request);
    if (!start.empty())
        arguments.push_back("--filename=" + start);
    if (!request.types.empty() && !request.folders) {
        const std::string description = request.typesDescription.empty() ? Patterns(request) : request.typesDescription;
        arguments.push_back("--file-filter=" + description + " | " + Patterns(request));
        arguments.emplace_back("--file-filter=All Files | *");
    }
    return arguments;
}

std::vector<std::string> CDesktopFileChooser::KdialogArguments(const SRequest& request)
{
    const std::string start = StartPath(request).empty() ? std::string(".") : StartPath(request);
    if (request.folders)
        return {"--getexistingdirectory", start, "--title", request.title};
    std::vector<std::string> arguments{request.save ? "--getsavefilename" : "--getopenfilename", start};
    if (!request.types.empty())
        arguments.push_back(Patterns(request) + "|" +
                            (request.typesDescription.empty() ? Patterns(request) : request.typesDescription));
    arguments.insert(arguments.end(), {"--title", request.title});
    return arguments;
}

CDesktopFileChooser::EResult CDesktopFileChooser::Run(const SRequest& request, std::string& chosen)
{
    chosen.clear();
    const std::string zenity = System::FindProgramInPath("zenity");
    const std::string kdialog = zenity.empty() ? System::FindProgramInPath("kdialog") : std::string();
    if (zenity.empty() && kdialog.empty())
        return EResult::kUnavailable;
    std::string text;
    const int status = zenity.empty() ? RunCapturing(kdialog, KdialogArguments(request), text)
                                      : RunCapturing(zenity, ZenityArguments(request), text);
    if (status < 0)
        return EResult::kUnavailable;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    // One absolute path is an answer; anything else (a cancel, a message) chooses nothing.
    if (status != 0 || text.empty() || text[0] != '/' || text.find('\n') != std::string::npos)
        return EResult::kCancelled;
    chosen = text;
    return EResult::kChosen;
}

} // namespace Vesk::GUI::Dialogs
