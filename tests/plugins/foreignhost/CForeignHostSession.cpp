/*
 * Gives a test process the surroundings of a plug-in host and measures what a plug-in leaves
 * behind in it. A session points DISPLAY at its own X server for as long as it lives and puts the
 * old value back at the end, while the module it loads stays. The counters read the state of the
 * whole process from the allocator, /proc and the dynamic linker, so they are static, and anything
 * else running in the process counts too.
 */
#include "tests/plugins/foreignhost/CForeignHostSession.h"

#include <dirent.h>
#include <dlfcn.h>
#include <link.h>
#include <malloc.h>

#include <fstream>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

// The sanitizer allocator's count of live bytes, present in sanitizer builds only.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace Vesk::TestSupport::ForeignHost {

CForeignHostSession::CForeignHostSession()
{
    m_server.SetScreenSize(kScreenWidth, kScreenHeight);
    m_running = m_server.Start();
    if (!m_running)
        return;
    if (const char* display = std::getenv("DISPLAY")) {
        // Kept apart from the text, because a variable that was set but empty must be restored as
        // such and not removed. The text is copied since setenv may invalidate what getenv
        // returned.
        m_hadDisplay = true;
        m_previousDisplay = display;
    }
    setenv("DISPLAY", m_server.GetDisplayName().c_str(), 1);
}

CForeignHostSession::~CForeignHostSession()
{
    // The module stays loaded, as hosts keep theirs (it is built not to unload).
    if (!m_running)
        return;
    if (m_hadDisplay)
        setenv("DISPLAY", m_previousDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

void* CForeignHostSession::LoadModule(const std::string& path, std::string& failure)
{
    // A failed load leaves m_module null, so asking for the same path again makes a new attempt.
    // Another path replaces the handle, and the earlier module stays loaded.
    if (m_module != nullptr && path == m_modulePath)
        return m_module;
    m_modulePath = path;
    m_module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_module == nullptr)
        failure = dlerror();
    return m_module;
}

void* CForeignHostSession::FindSymbol(const char* name) const
{
    // A null handle means the default search order to glibc's dlsym, which could find a symbol of
    // the test program itself.
    return m_module != nullptr ? dlsym(m_module, name) : nullptr;
}

size_t CForeignHostSession::CountHeapBytes()
{
    // A weak symbol that nothing defines has a null address, so this test picks the allocator that
    // is really in use.
    if (__sanitizer_get_current_allocated_bytes != nullptr)
        return __sanitizer_get_current_allocated_bytes();
    return mallinfo2().uordblks;
}

double CForeignHostSession::MeasureHeapBytesPerRound(const std::function<void()>& round)
{
    for (int i = 0; i < kWarmUpRounds; ++i)
        round();
    const size_t before = CountHeapBytes();
    for (int i = kWarmUpRounds; i < kLoadRounds; ++i)
        round();
    // Both counts become double before the subtraction: a heap that shrank would wrap around in
    // size_t. Growth of 4500 bytes over the 45 measured rounds gives 100.
    return (static_cast<double>(CountHeapBytes()) - static_cast<double>(before)) / (kLoadRounds - kWarmUpRounds);
}

int CForeignHostSession::CountOpenSockets()
{
    DIR* folder = opendir("/proc/self/fd");
    if (folder == nullptr)
        return -1;
    int count = 0;
    while (dirent* entry = readdir(folder)) {
        const std::string path = std::string("/proc/self/fd/") + entry->d_name;
        char target[64] = {};
        // readlink adds no terminator; the zeroed buffer and the byte held back provide it. The
        // entries "." and ".." are not links, so readlink fails on them and they are not counted.
        if (readlink(path.c_str(), target, sizeof target - 1) > 0 && std::string(target).starts_with("socket:"))
            ++count;
    }
    closedir(folder);
    return count;
}

int CForeignHostSession::CountThreads()
{
    DIR* folder = opendir("/proc/self/task");
    if (folder == nullptr)
        return -1;
    int count = 0;
    while (dirent* entry = readdir(folder)) {
        if (entry->d_name[0] == '.')
            continue;
        std::string name;
        if (std::FILE* comm = std::fopen((std::string("/proc/self/task/") + entry->d_name + "/comm").c_str(), "r")) {
            char text[32] = {};
            if (std::fgets(text, sizeof text, comm) != nullptr)
                name = text;
            std::fclose(comm);
        }
        // fgets keeps the line's newline, hence the one in the comparison. A thread whose name
        // cannot be read has an empty name and is counted.
        count += name != "ProcessBarrier\n" ? 1 : 0;
    }
    closedir(folder);
    return count;
}

std::vector<std::string> CForeignHostSession::FindLoadedLibraries(const char* fileNameStart)
{
    struct SQuery {
        std::string start;
        std::vector<std::string> found;
    } query{fileNameStart, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto& asked = *static_cast<SQuery*>(data);
            const std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
            // Without a slash rfind gives npos, and npos + 1 is 0, so the whole text is taken as
            // the file name.
            const std::string name = path.substr(path.rfind('/') + 1);
            if (name.rfind(asked.start, 0) == 0)
                asked.found.push_back(path);
            // Any other value would end the walk at this object.
            return 0;
        },
        &query);
    return query.found;
}

int CForeignHostSession::CountMappedFiles(const char* pathPart)
{
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);) {
        // The search starts at the path, so the address and permission columns cannot match. A
        // file mapped in four pieces counts four times.
        const size_t path = line.find('/');
        if (path != std::string::npos && line.find(pathPart, path) != std::string::npos)
            ++count;
    }
    return count;
}

bool CForeignHostSession::ServeUntil(const std::function<bool()>& condition, const std::function<void()>& serve,
                                     std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        // The limit is looked at only between calls of serve, so one long call can overrun it. The
        // condition is asked once more because it may have come true since the loop's test.
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        serve();
    }
    return true;
}

std::string CForeignHostSession::PicturePath(const char* name)
{
    return std::string(LUMBRA_FOREIGN_HOST_PICTURES) + "/" + name;
}

} // namespace Vesk::TestSupport::ForeignHost
