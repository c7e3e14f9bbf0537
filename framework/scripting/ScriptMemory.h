#pragma once
// Script memory: the script library allocates through these counting functions, installed once per
// process before the first engine (the library's memory functions are process-wide, so the count
// and the cap are too). While script code executes on the calling thread (CExecutionScope), a
// block of kSmallestRefusedBlock bytes or more that would take the total beyond the cap is
// refused: the library turns that into the script exception "Out of memory" (arrays, the script
// stack) and the process goes on. Smaller blocks are never refused, because the library does not
// check every small allocation (its garbage collector's, for one): runs that go beyond the cap with
// many small objects are aborted by the engine instead (IsOverCap). Memory for compiling and
// set-up is counted but never refused (CCompileScope inside an execution).
// Any thread.
#include <cstddef>

namespace Vesk::AngelScriptEngine::ScriptMemory {

inline constexpr std::size_t kDefaultCap = std::size_t(256) << 20;
inline constexpr std::size_t kSmallestRefusedBlock = 4096;

// Installs the counting functions and prepares the library for several threads; later calls do
// nothing.
void Install();
// Bytes the library holds now.
std::size_t GetBytesInUse();
std::size_t GetCap();
bool IsOverCap();
// Any thread; takes effect at the next request.
void SetCap(std::size_t bytes);

// Marks script execution on the calling thread (nests).
class CExecutionScope {
public:
    CExecutionScope();
    ~CExecutionScope();
    CExecutionScope(const CExecutionScope&) = delete;
    CExecutionScope& operator=(const CExecutionScope&) = delete;
};

// Compiling inside an execution: nothing is refused until the scope ends.
class CCompileScope {
public:
    CCompileScope();
    ~CCompileScope();
    CCompileScope(const CCompileScope&) = delete;
    CCompileScope& operator=(const CCompileScope&) = delete;

private:
    int m_saved;
};

} // namespace Vesk::AngelScriptEngine::ScriptMemory
