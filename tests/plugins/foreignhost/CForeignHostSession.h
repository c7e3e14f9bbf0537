#pragma once
// What every foreign-host editor test shares: a private X server, the module loaded with dlopen,
// the number of sockets the process holds (X connections: an editor that closes leaves none open)
// and where pictures go.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/CXvfbServer.h"

namespace Vesk::TestSupport::ForeignHost {

// Big enough for the product's skin.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1200;
// How often the editor is opened and closed again in one run.
constexpr int kOpenCycles = 20;
// How often a host loads the plug-in and removes it again in one process, how many of the first
// rounds start what the process keeps for every instance, and what the heap may show per later
// round without anything kept (the allocator's own bookkeeping, a container that grew once).
constexpr int kLoadRounds = 50;
constexpr int kWarmUpRounds = 5;
constexpr double kNoiseBytesPerRound = 1024.0;
// How long host threads race each other, and how long a racer may finish no round before the race
// counts as stuck.
constexpr std::chrono::seconds kRaceLength{60};
constexpr std::chrono::seconds kStuckAfter{30};

class CForeignHostSession {
public:
    // Starts the server and sets DISPLAY to it (the editor's connection finds the server there).
    CForeignHostSession();
    ~CForeignHostSession();
    CForeignHostSession(const CForeignHostSession&) = delete;
    CForeignHostSession& operator=(const CForeignHostSession&) = delete;

    [[nodiscard]] bool IsRunning() const { return m_running; }
    [[nodiscard]] const std::string& GetFailure() const { return m_server.GetFailure(); }
    [[nodiscard]] const char* GetDisplayName() const { return m_server.GetDisplayName().c_str(); }

    // The module, loaded the way a host loads it (once per session); null (with the reason in
    // failure) when it cannot.
    void* LoadModule(const std::string& path, std::string& failure);
    template <class T>
    T Find(const char* name) const
    {
        return reinterpret_cast<T>(FindSymbol(name));
    }

    // The bytes the process's heap holds in live allocations now (the sanitizer allocator's count
    // in a sanitizer build).
    [[nodiscard]] static size_t CountHeapBytes();
    // Runs kLoadRounds rounds; the mean of what the heap grew by in each round after the first
    // kWarmUpRounds.
    [[nodiscard]] static double MeasureHeapBytesPerRound(const std::function<void()>& round);
    // Sockets the process holds now.
    [[nodiscard]] static int CountOpenSockets();
    // Threads the process runs now, leaving out the short-lived one that registers the process
    // barrier of the first instance (it ends by itself some milliseconds later, whenever the
    // kernel's grace period ends).
    [[nodiscard]] static int CountThreads();
    // The paths of the shared objects loaded in the process now whose file names start with that text.
    [[nodiscard]] static std::vector<std::string> FindLoadedLibraries(const char* fileNameStart);
    // How many of the process's mappings are of files whose paths contain that text.
    [[nodiscard]] static int CountMappedFiles(const char* pathPart);
    // Calls serve until the condition holds or the limit runs out; answers the condition.
    static bool ServeUntil(const std::function<bool()>& condition, const std::function<void()>& serve,
                           std::chrono::milliseconds limit = std::chrono::seconds(30));
    // Where a picture of that name goes (the build's test folder).
    [[nodiscard]] static std::string PicturePath(const char* name);

private:
    void* FindSymbol(const char* name) const;

    CXvfbServer m_server;
    bool m_running = false;
    std::string m_previousDisplay;
    bool m_hadDisplay = false;
    void* m_module = nullptr;
    std::string m_modulePath;
};

} // namespace Vesk::TestSupport::ForeignHost
