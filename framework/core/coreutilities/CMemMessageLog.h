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
    // Off: information messages (type 2) keep their place and type but not their text, for a
    // reader that lists no information; every count and position stays as it was. On by default
    // and again after Clear.
    void SetKeepsInformationText(bool keeps) { m_keepsInformationText = keeps; }
    [[nodiscard]] bool KeepsText(int32_t type) const override;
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
    bool m_keepsInformationText = true;
    std::vector<SEntry> m_entries;
};

} // namespace Vesk::CoreUtilities
