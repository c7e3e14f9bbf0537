#pragma once
// A full disk for a test: a small tmpfs mounted on a folder of the test's and filled to the last
// byte, so that a file written there fails for want of space as on a full disk. Mounting needs
// root (as CI runs); without it the object says why and the test skips. Unmounted when it goes.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/system/Paths.h"

namespace Vesk::TestSupport {

class CFullTmpfs {
public:
    explicit CFullTmpfs(std::string folder, int kilobytes = 128) : m_folder(std::move(folder))
    {
        (void)System::CreateDirectories(m_folder.c_str());
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
        if (::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            m_failure = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
            return;
        }
        m_mounted = true;
    }
    ~CFullTmpfs()
    {
        if (m_mounted)
            (void)::umount2(m_folder.c_str(), MNT_DETACH);
    }
    CFullTmpfs(const CFullTmpfs&) = delete;
    CFullTmpfs& operator=(const CFullTmpfs&) = delete;

    [[nodiscard]] bool IsMounted() const { return m_mounted; }
    [[nodiscard]] const std::string& GetFailure() const { return m_failure; }
    [[nodiscard]] const std::string& GetFolder() const { return m_folder; }
    // Fills what is left with a file of its own; true when the disk is full now.
    bool Fill() const
    {
        const int fd = ::open((m_folder + "/.filling").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd < 0)
            return false;
        const std::vector<char> block(4096, 0);
        for (;;) {
            if (::write(fd, block.data(), block.size()) > 0)
                continue;
            if (::write(fd, block.data(), 1) > 0)
                continue;
            break;
        }
        const bool full = errno == ENOSPC;
        (void)::close(fd);
        return full;
    }

private:
    std::string m_folder;
    std::string m_failure;
    bool m_mounted = false;
};

} // namespace Vesk::TestSupport
