#pragma once
// A message log written as lines to a text file. The file (and its missing
// folders) is created at the first message and overwritten by each run; a
// file that cannot be opened loses the messages silently.
#include <cstdint>
#include <cstdio>

#include "framework/core/core/CCharString.h"
#include "framework/core/core/IMessageLog.h"

namespace Vesk::CoreUtilities {

class CFileMessageLog : public Core::IMessageLog {
public:
    explicit CFileMessageLog(const char* path);
    // Closes the file when it is open.
    ~CFileMessageLog() override;
    CFileMessageLog(const CFileMessageLog&) = delete;
    CFileMessageLog& operator=(const CFileMessageLog&) = delete;

    // The level is ignored.
    void Log(int32_t type, const char* text, uint32_t level) override;
    void SetAutoFlush(bool autoFlush) { m_autoFlush = autoFlush; }

private:
    void OpenIfNeeded();

    Core::CCharString m_lastMessage;
    Core::CCharString m_path;
    bool m_hasLogged = false;
    bool m_unflushed = false;
    FILE* m_file = nullptr;
    bool m_seen[3] = {false, false, false};
    bool m_autoFlush = false;
};

} // namespace Vesk::CoreUtilities
