#pragma once
// The program Lumbra run by a test as a user starts it: its own configuration and documents
// folders under a temporary folder, no display unless the test gives one, the JACK server of the
// test when it runs one (CJackServer), the audio/MIDI set-up the test writes (kJackSetup names
// JACK's "system" device), and its standard output and error in files. The test may signal it and waits for its end under a time
// limit; a program still running when the object goes is killed.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/system/Paths.h"
#include "tests/support/CTempFolder.h"

extern char** environ;

namespace Vesk::TestSupport::Standalone {

class CProgramRun {
public:
    // The set-up file's folder as the program finds it under XDG_CONFIG_HOME.
    static constexpr const char* kSetupFolder = "config/Tarnwick Audio/Lumbra";
    static constexpr const char* kJackSetup =
        R"(<Config configIndex="0" subSystemName="JACK" inputDeviceName="system" outputDeviceName="system" bufferSize="256")"
        R"( sampleRate="48000" tempo="120" timeSigTop="4" timeSigBottom="4"><audioInputsMap itemCount="2" item0="0" item1="1"/>)"
        R"(<audioOutputsMap itemCount="2" item0="0" item1="1"/></Config>)";

    explicit CProgramRun(const CTempFolder& folder) : m_folder(folder) {}
    ~CProgramRun()
    {
        if (m_pid > 0) {
            (void)kill(m_pid, SIGKILL);
            (void)waitpid(m_pid, nullptr, 0);
        }
    }
    CProgramRun(const CProgramRun&) = delete;
    CProgramRun& operator=(const CProgramRun&) = delete;

    [[nodiscard]] std::string SetupPath() const { return m_folder.Sub(std::string(kSetupFolder) + "/audio-midi-setup.xml"); }
    [[nodiscard]] std::string DocumentsPath() const { return m_folder.Sub("documents"); }
    void WriteSetup(const std::string& text) const
    {
        (void)System::CreateDirectories(m_folder.Sub(kSetupFolder).c_str());
        std::ofstream(SetupPath()) << text;
    }

    // The X display the program opens its windows on (none unless set).
    void SetDisplay(const std::string& display) { m_display = display; }

    // Starts the program with the arguments; false when it could not be started.
    [[nodiscard]] bool Start(const std::string& program, const std::vector<std::string>& arguments)
    {
        std::vector<std::string> environment = {"XDG_CONFIG_HOME=" + m_folder.Sub("config"),
                                                "XDG_DOCUMENTS_DIR=" + DocumentsPath()};
        if (!m_display.empty())
            environment.push_back("DISPLAY=" + m_display);
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string entry = *variable;
            if (entry.rfind("XDG_CONFIG_HOME=", 0) != 0 && entry.rfind("XDG_DOCUMENTS_DIR=", 0) != 0 &&
                entry.rfind("DISPLAY=", 0) != 0)
                environment.push_back(entry);
        }
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::vector<char*> argvPointers;
        for (std::string& argument : argv)
            argvPointers.push_back(argument.data());
        argvPointers.push_back(nullptr);
        std::vector<char*> environmentPointers;
        for (std::string& entry : environment)
            environmentPointers.push_back(entry.data());
        environmentPointers.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_folder.Sub("program.out").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_folder.Sub("program.err").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int result =
            posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argvPointers.data(), environmentPointers.data());
        posix_spawn_file_actions_destroy(&actions);
        if (result != 0)
            m_pid = -1;
        return result == 0;
    }

    void Signal(int signal) const
    {
        if (m_pid > 0)
            (void)kill(m_pid, signal);
    }

    // The exit status as the shell gives it (128 + n for signal n), or -1 when the program has
    // not ended within the limit.
    [[nodiscard]] int Wait(std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (m_pid > 0) {
            int status = 0;
            const pid_t done = waitpid(m_pid, &status, WNOHANG);
            if (done == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (std::chrono::steady_clock::now() >= deadline)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    [[nodiscard]] bool IsRunning() const { return m_pid > 0; }

    [[nodiscard]] std::string Output() const { return CTempFolder::ReadFile(m_folder.Sub("program.out")); }
    [[nodiscard]] std::string Errors() const { return CTempFolder::ReadFile(m_folder.Sub("program.err")); }
    // Both, for a failure message.
    [[nodiscard]] std::string Describe() const { return "out:\n" + Output() + "\nerr:\n" + Errors().substr(0, 4000); }

private:
    const CTempFolder& m_folder;
    std::string m_display;
    pid_t m_pid = -1;
};

} // namespace Vesk::TestSupport::Standalone
