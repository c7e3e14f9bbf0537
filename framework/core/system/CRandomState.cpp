#include "framework/core/system/CRandomState.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>

namespace Vesk::System {

namespace {

// The thread's descriptor of the random device, closed when the thread ends.
class CRandomDevice {
public:
    ~CRandomDevice()
    {
        if (m_fd >= 0)
            close(m_fd);
    }

    bool Read(uint32_t& value)
    {
        if (m_fd < 0)
            m_fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
        if (m_fd < 0)
            return false;
        auto* bytes = reinterpret_cast<unsigned char*>(&value);
        size_t got = 0;
        while (got < sizeof value) {
            ssize_t n = read(m_fd, bytes + got, sizeof value - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            got += static_cast<size_t>(n);
        }
        return true;
    }

private:
    int m_fd = -1;
};

thread_local CRandomDevice tRandomDevice;

} // namespace

void SeedRandomEngine(CRandomState& state)
{
    uint32_t seed = 0;
    if (!tRandomDevice.Read(seed))
        seed = std::random_device()(); // the device is missing in some sandboxes
    state.GetEngine().seed(seed);
}

float RandomFloat(CRandomState& state, float min, float max)
{
    const float u = static_cast<float>(state.GetEngine()());
    return (max - min) * (u * 2.3283064365386963e-10f) + min;
}

double RandomDouble(CRandomState& state, double min, double max)
{
    const double u = static_cast<double>(state.GetEngine()());
    return (max - min) * (u * 2.3283064370807974e-10) + min;
}

int RandomInt(CRandomState& state, int min, int max)
{
    const uint32_t u = state.GetEngine()();
    const int64_t range = static_cast<int64_t>(max) - min;
    // An empty range or one too wide for an int has no remainder to take.
    if (range <= 0 || range > std::numeric_limits<int>::max())
        return min;
    return min + static_cast<int>(u % static_cast<uint32_t>(range));
}

} // namespace Vesk::System
