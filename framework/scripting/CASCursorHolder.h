#pragma once
// The object behind a script's Vs::Mouse::Cursor handle: one toolkit cursor and a plain reference
// count. Used on the thread that runs the scripts of the engine that loaded it.
#include "framework/gui/input/ICursor.h"

#include <cstdint>
#include <memory>

namespace Vesk::AngelScriptEngine {

class CASCursorHolder {
public:
    // Takes over the cursor; the count starts at 1 (the handle LoadCursor returns).
    explicit CASCursorHolder(GUI::ICursor* cursor);
    CASCursorHolder(const CASCursorHolder&) = delete;
    CASCursorHolder& operator=(const CASCursorHolder&) = delete;

    void AddRef();
    // At 0, destroys the cursor and the holder.
    void Release();
    [[nodiscard]] int32_t GetRefCount() const { return m_count; }
    [[nodiscard]] GUI::ICursor* GetCursor() const { return m_cursor.get(); }

    // Takes over one reference from the caller and keeps it for the rest of the process the first
    // time, so that a cursor once made current is never freed; later calls give theirs back, so
    // that a cursor set any number of times holds one reference.
    void KeepForProcess();
    [[nodiscard]] bool IsKeptForProcess() const { return m_kept; }

private:
    ~CASCursorHolder() = default;

    std::unique_ptr<GUI::ICursor> m_cursor;
    int32_t m_count = 1;
    bool m_kept = false;
};

} // namespace Vesk::AngelScriptEngine
