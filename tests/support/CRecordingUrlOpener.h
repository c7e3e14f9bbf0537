#pragma once
// A URL opener that records what reaches it instead of starting a program. Thread-safe.
#include <mutex>
#include <string>
#include <vector>

#include "platform/urlopener/UrlOpener.h"

namespace Vesk::TestSupport {

class CRecordingUrlOpener : public Platform::UrlOpener::IUrlOpener {
public:
    explicit CRecordingUrlOpener(bool result = true) : m_result(result) {}

    bool OpenUrl(const char* url) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_opened.emplace_back(url != nullptr ? url : "");
        return m_result;
    }
    std::vector<std::string> GetOpened() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_opened;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_opened;
    const bool m_result;
};

} // namespace Vesk::TestSupport
