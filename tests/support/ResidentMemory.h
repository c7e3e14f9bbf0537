#pragma once
// The resident memory of this process as the kernel reports it, and its high-water mark, which a
// test resets before the work whose peak it bounds.
#include <cstddef>
#include <fstream>
#include <string>

namespace Vesk::TestSupport {

// A "VmRSS:"-style field of /proc/self/status, in bytes (0 when it cannot be read).
inline std::size_t ReadProcessStatusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        std::size_t kilobytes = 0;
        if (name == field + ":" && status >> kilobytes)
            return kilobytes << 10;
        status.ignore(4096, '\n');
    }
    return 0;
}

inline std::size_t ReadResidentBytes()
{
    return ReadProcessStatusBytes("VmRSS");
}

inline std::size_t ReadPeakResidentBytes()
{
    return ReadProcessStatusBytes("VmHWM");
}

// The high-water mark starts again from the resident memory of now; false when it cannot.
inline bool ResetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

} // namespace Vesk::TestSupport
