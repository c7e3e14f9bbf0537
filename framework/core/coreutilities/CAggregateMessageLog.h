#pragma once
// A message log that hands every message to each of its logs, in the order they were added.
// The list is set up before logging starts; Log may then be called from any thread as far as the
// logs in the list allow.
#include <cstdint>
#include <vector>

#include "framework/core/core/IMessageLog.h"

namespace Vesk::CoreUtilities {

class CAggregateMessageLog : public Core::IMessageLog {
public:
    // Not owned; null is ignored.
    void Add(Core::IMessageLog* log);
    void Remove(Core::IMessageLog* log);
    void Log(int32_t type, const char* text, uint32_t level) override;

private:
    std::vector<Core::IMessageLog*> m_logs;
};

} // namespace Vesk::CoreUtilities
