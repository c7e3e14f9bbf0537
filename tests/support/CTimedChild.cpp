/*
 * Runs a program under timeout and collects how it ended. Run writes the input file, builds the
 * argument and environment arrays, spawns with the three standard streams bound to files, waits,
 * and reads the outputs back. Files rather than pipes mean the child cannot stall on a full pipe
 * while the parent just waits.
 */
#include "tests/support/CTimedChild.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tests/support/CTempFolder.h"

extern char** environ;

namespace Vesk::TestSupport {

namespace {

// Shortens runs of equal lines: "a", "a", "a", "b" becomes "a", "(2 more of the line above)", "b".
// Only neighbours are compared, and the last line gets a newline even if it had none.
std::string Collapsed(const std::string& text)
{
    std::istringstream lines(text);
    std::string result, line, previous;
    int repeats = 0;
    auto flush = [&] {
        if (repeats > 0) {
            result += '(';
            result += std::to_string(repeats);
            result += " more of the line above)\n";
        }
        repeats = 0;
    };
    while (std::getline(lines, line)) {
        // The check for an empty result keeps a blank first line from counting as a repeat of the
        // initial empty previous.
        if (line == previous && !result.empty()) {
            ++repeats;
            continue;
        }
        flush();
        result += line + "\n";
        previous = line;
    }
    flush();
    return result;
}

} // namespace

bool CTimedChild::SResult::HasSanitizerReport() const
{
    for (const char* mark : {"runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer"}) {
        if (out.find(mark) != std::string::npos || err.find(mark) != std::string::npos)
            return true;
    }
    return false;
}

std::string CTimedChild::SResult::Describe() const
{
    return "exit status " + std::to_string(status) + "\n--- standard output:\n" + Collapsed(out) + "--- standard error:\n" +
           Collapsed(err);
}

void CTimedChild::SetEnvironment(const std::string& name, const std::string& value)
{
    // Keeps one entry for a name, so Environment appends it once.
    for (auto& entry : m_environment) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    m_environment.emplace_back(name, value);
}

bool CTimedChild::IsInstalled(const std::string& path)
{
    return access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> CTimedChild::Environment() const
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        // The "=" is part of the comparison, so setting HOME replaces "HOME=/root" but leaves
        // "HOMEPAGE=x" alone.
        for (const auto& [name, value] : m_environment)
            replaced = replaced || text.compare(0, name.size() + 1, name + "=") == 0;
        if (!replaced)
            result.push_back(text);
    }
    for (const auto& [name, value] : m_environment)
        result.push_back(name + "=" + value);
    return result;
}

CTimedChild::SResult CTimedChild::Run(const std::vector<std::string>& arguments) const
{
    SResult result;
    // Here and after a failed spawn the result keeps started false and status -1.
    if (arguments.empty())
        return result;
    const std::string& program = arguments.front();
    // Folder "/tmp/t" and program "/usr/bin/prog" give "/tmp/t/prog". Without a slash, npos + 1 is
    // 0 and the whole name stays. Runs of programs with the same file name overwrite each other's
    // files.
    const std::string stem = m_folder + "/" + program.substr(program.find_last_of('/') + 1);
    const std::string inputFile = stem + ".in", outFile = stem + ".out", errFile = stem + ".err";
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the child opens the file.
    std::ofstream(inputFile, std::ios::binary) << m_input;

    std::vector<std::string> words = {"timeout", "-k", "5", std::to_string(m_seconds)};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must be complete by now and stay unchanged
    // until the spawn.
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = Environment();
    std::vector<char*> envp;
    for (auto& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, inputFile.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "timeout", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // This concerns timeout itself. If timeout starts but cannot find the program, started is true
    // and the status is its 127.
    if (spawned != 0)
        return result;
    result.started = true;
    int status = 0;
    // A signal handled by this process can interrupt the wait, which is then taken up again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A death by signal 9 gives 128 + 9 = 137, which TimedOut also accepts.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = CTempFolder::ReadFile(outFile);
    result.err = CTempFolder::ReadFile(errFile);
    return result;
}

} // namespace Vesk::TestSupport
