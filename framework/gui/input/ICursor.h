#pragma once
// A cursor handle: cheap to copy, every copy shares one native cursor through a reference count.
// Handles may be cloned and deleted on any thread; showing a cursor is main-thread work.

namespace Vesk::GUI {

namespace Native {
class CNativeCursor;
}

class ICursor {
public:
    [[nodiscard]] virtual const Native::CNativeCursor* GetNativeCursor() const = 0;
    [[nodiscard]] virtual Native::CNativeCursor* GetNativeCursor() = 0;
    // A new handle sharing this cursor; the caller deletes it.
    [[nodiscard]] virtual ICursor* Clone() = 0;
    [[nodiscard]] virtual ICursor* Clone() const = 0;
    // Drops this handle's share; the last handle releases the native cursor.
    virtual ~ICursor() = default;
    // Gives this handle a new native cursor (already retained); other handles keep the old one.
    virtual void SetNativeCursor(Native::CNativeCursor* cursor) = 0;
};

} // namespace Vesk::GUI
