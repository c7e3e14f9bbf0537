/*
 * Checks for regular files by path, or by descriptor after a non-blocking open, so that the stream
 * handed out belongs to the very file that was checked.
 */
#include "framework/core/system/RegularFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vesk::System {

bool IsRegularFile(const char* path)
{
    struct stat status {};
    return path != nullptr && ::stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

std::FILE* OpenRegularFile(const char* path)
{
    if (path == nullptr || *path == '\0')
        return nullptr;
    // Without O_NONBLOCK the open of a FIFO waits for a writer.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat status {};
    // The flags are read back so that only O_NONBLOCK is removed and the stream then reads in the
    // ordinary blocking mode.
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    // On success the stream owns the descriptor and fclose closes it; on failure it is still open
    // here.
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr)
        ::close(fd);
    return file;
}

} // namespace Vesk::System
