/*
 * Writes messages to a file opened on first use; lines stay in the stream's buffer until it fills,
 * auto-flush is on or the log is destroyed.
 */
#include "framework/core/coreutilities/CFileMessageLog.h"

#include <fcntl.h>
#include <unistd.h>

#include "framework/core/system/Paths.h"

namespace Vesk::CoreUtilities {

CFileMessageLog::CFileMessageLog(const char* path) : m_path(path) {}

CFileMessageLog::~CFileMessageLog()
{
    if (m_file)
        std::fclose(m_file);
}

void CFileMessageLog::OpenIfNeeded()
{
    if (m_file || m_path.IsEmpty())
        return;
    Core::CCharString folder = System::GetFolderPart(m_path.GetString());
    if (!folder.IsEmpty())
        System::CreateDirectories(folder.GetString());
    // Created 0644 whatever the umask allows beyond that: a log is nobody else's to write.
    int fd = open(m_path.GetString(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // m_file stays null, so the next message tries to open again.
    if (fd < 0)
        return;
    m_file = fdopen(fd, "w");
    if (!m_file) {
        // A failed fdopen does not take over the descriptor, so it is closed here.
        close(fd);
        return;
    }
    m_hasLogged = false;
    m_unflushed = false;
}

void CFileMessageLog::Log(int32_t type, const char* text, uint32_t /*level*/)
{
    OpenIfNeeded();
    m_hasLogged = true;
    m_lastMessage.SetString(text);
    if (m_file) {
        std::fprintf(m_file, "%s\n", text ? text : "");
        m_unflushed = true;
    }
    // Guards the three-element array; messages of other types are still written.
    if (type >= 0 && type <= 2)
        m_seen[type] = true;
    if (m_autoFlush && m_unflushed && m_file) {
        std::fflush(m_file);
        m_unflushed = false;
    }
}

} // namespace Vesk::CoreUtilities
