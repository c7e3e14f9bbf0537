#include "framework/scripting/CASCursorHolder.h"

#include <mutex>
#include <vector>

namespace Vesk::AngelScriptEngine {
namespace {

// The cursors kept for the process, so that they stay reachable (never destroyed).
void RememberKeptCursor(CASCursorHolder* holder)
{
    static std::mutex lock;
    static auto* kept = new std::vector<CASCursorHolder*>;
    std::lock_guard guard(lock);
    kept->push_back(holder);
}

} // namespace

CASCursorHolder::CASCursorHolder(GUI::ICursor* cursor) : m_cursor(cursor) {}

void CASCursorHolder::AddRef()
{
    ++m_count;
}

void CASCursorHolder::Release()
{
    if (--m_count == 0)
        delete this;
}

void CASCursorHolder::KeepForProcess()
{
    if (m_kept) {
        Release();
        return;
    }
    m_kept = true;
    RememberKeptCursor(this);
}

} // namespace Vesk::AngelScriptEngine
