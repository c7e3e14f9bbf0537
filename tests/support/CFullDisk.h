#pragma once
// A disk that is full after a few bytes, for this process: while the object lives, a write that
// would take a file past the limit fails (EFBIG, where a full disk gives ENOSPC) instead of
// raising SIGXFSZ. The limit is the process's, so nothing else of the test writes meanwhile.
#include <sys/resource.h>

#include <csignal>

namespace Vesk::TestSupport {

class CFullDisk {
public:
    explicit CFullDisk(rlim_t bytesPerFile = 4096)
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        m_limited = ::getrlimit(RLIMIT_FSIZE, &m_previous) == 0;
        rlimit small = m_previous;
        small.rlim_cur = bytesPerFile;
        m_limited = m_limited && ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~CFullDisk()
    {
        if (m_limited)
            (void)::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    CFullDisk(const CFullDisk&) = delete;
    CFullDisk& operator=(const CFullDisk&) = delete;

    // Whether the limit is in force (a test asserts it before it relies on it).
    [[nodiscard]] bool IsFull() const { return m_limited; }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = SIG_DFL;
    bool m_limited = false;
};

} // namespace Vesk::TestSupport
