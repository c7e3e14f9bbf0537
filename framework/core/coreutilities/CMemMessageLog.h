#pragma once
// A message log kept in memory, so that the caller can count the messages
// afterwards (for example to decide whether a load failed).
#include <cstdint>
#include <vector>

#include "framework/core/core/CCharString.h"
#include "framework/core/core/IMessageLog.h"

namespace Vesk::CoreUtilities {

class CMemMessageLog : public Core::IMessageLog {
public:
    CMemMessageLog() = default;
    ~CMemMessageLog() override = default;

    // Keeps the message when its level is not above the threshold (every level passes).
    void Log(int32_t type, const char* text, uint32_t level) override;
    virtual void Clear();
    // Removes every message of that type, keeping the others in order.
    virtual void RemoveMessages(int32_t type);
    virtual int32_t CountMessages() const;
    virtual int32_t CountMessages(int32_t type) const;
    // The entries in logging order, index 0 .. CountMessages() - 1.
    int32_t GetMessageType(int32_t index) const { return m_entries[static_cast<std::size_t>(index)].type; }
    const char* GetMessageText(int32_t index) const { return m_entries[static_cast<std::size_t>(index)].text.GetString(); }

private:
    struct SEntry {
        int32_t type;
        Core::CCharString text;
    };

    uint32_t m_levelThreshold = 0xFFFFFFFFu;
    std::vector<SEntry> m_entries;
};

} // namespace Vesk::CoreUtilities
