#pragma once
// The live instances of a module's script classes. Each instance holds a reference of its class's
// type, so the references a class's type holds beyond the census's own are its instances (and the
// few a caller holds for a moment). The library asserts (and ends the process) at a million
// references of one type, and its collector frees a chain of instances one link per pass over all
// of them, so a guarded run (ScriptMemory::CRunGuard) that takes the instances of all classes
// together beyond kMaxScriptObjects ends with the exception "Too many script objects".
//
// Take and Clear: owner thread of the engine, outside runs. CountInstances: any thread (runs of the
// owner thread and of the engine's script threads).
#include "framework/scripting/ScriptLibrary.h"

#include <cstddef>
#include <mutex>
#include <vector>

namespace Vesk::AngelScriptEngine {

// The collector frees a chain of this many instances in about 2.4 s (Release and sanitizer builds
// alike: the time is the library's); twice as many would take four times as long.
inline constexpr std::size_t kMaxScriptObjects = 20000;

class CScriptObjectCensus {
public:
    CScriptObjectCensus() = default;
    ~CScriptObjectCensus() { Clear(); }
    CScriptObjectCensus(const CScriptObjectCensus&) = delete;
    CScriptObjectCensus& operator=(const CScriptObjectCensus&) = delete;

    // The script classes of a module just built (before its global variables are initialised).
    void Take(asIScriptModule& module);
    // Before the module's engine or the module goes.
    void Clear();
    // The instances of all the classes, counted up to just past kMaxScriptObjects.
    [[nodiscard]] std::size_t CountInstances() const;
    [[nodiscard]] bool IsOverLimit() const { return CountInstances() > kMaxScriptObjects; }

private:
    mutable std::mutex m_mutex;        // never held while the library allocates
    std::vector<asITypeInfo*> m_types; // with one reference of ours each
};

} // namespace Vesk::AngelScriptEngine
