#pragma once
// The live instances of a module's script classes. Each instance holds a reference of its class's
// type, so the references a class's type holds beyond the census's own are its instances (and the
// few a caller holds for a moment). The library asserts (and ends the process) at a million
// references of one type, and its collector frees a chain of instances one link per pass over all
// of them, so a guarded run (ScriptMemory::CRunGuard) that takes the instances of all classes
// together beyond kMaxScriptObjects ends with the exception "Too many script objects".
// The add-ons' dictionary and any hold handles too, so they chain like script classes, but their
// instances hold no reference of their type: the census also asks the engine's collector how many
// objects it tracks (dictionaries, any values, arrays of handles and script classes with handles,
// including garbage not yet destroyed), less the XML nodes' own dictionaries of attributes (a
// document's nodes are bounded by the live arrays, ScriptMemory.h), and the same limit holds. The collector's count is
// two lengths read without its lock, so asking it inside an allocation cannot wait on the library.
//
// Take and Clear: owner thread of the engine, outside runs. CountInstances, CountCollected: any
// thread (runs of the owner thread and of the engine's script threads).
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
    // The objects the engine's collector tracks now but the XML nodes' attributes (0 before Take).
    [[nodiscard]] std::size_t CountCollected() const;
    [[nodiscard]] bool IsOverLimit() const
    {
        return CountInstances() > kMaxScriptObjects || CountCollected() > kMaxScriptObjects;
    }

private:
    mutable std::mutex m_mutex;        // never held while the library allocates
    std::vector<asITypeInfo*> m_types; // with one reference of ours each
    asIScriptEngine* m_engine = nullptr;
};

} // namespace Vesk::AngelScriptEngine
