#pragma once
#include "framework/gui/input/ICursor.h"
#include <atomic>
#include <cstdint>

namespace Vesk::GUI {

// Wraps one native cursor in a shared record (the cursor, a release flag, an atomic count).
class CCursor final : public ICursor {
public:
    // Takes over the caller's retain of the native cursor (may be null).
    explicit CCursor(Native::CNativeCursor* cursor);
    ~CCursor() override;
    CCursor(const CCursor&) = delete;
    CCursor& operator=(const CCursor&) = delete;

    const Native::CNativeCursor* GetNativeCursor() const override;
    Native::CNativeCursor* GetNativeCursor() override;
    ICursor* Clone() override;
    ICursor* Clone() const override;
    void SetNativeCursor(Native::CNativeCursor* cursor) override;

private:
    struct CRecord {
        Native::CNativeCursor* cursor;
        bool release;
        std::atomic<int32_t> count{1};
    };
    explicit CCursor(CRecord* record) : m_record(record) {}
    static void Drop(CRecord* record);

    CRecord* m_record;
};

// A new cursor of a standard kind (0 arrow, 1 hand, 2 cross, ... 13 open hand; others the
// arrow); null only when no native cursor comes back. Main thread.
[[nodiscard]] ICursor* CreateSystemCursor(int kind);

} // namespace Vesk::GUI
