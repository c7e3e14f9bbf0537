// The script type StopWatch: elapsed milliseconds of the framework's precise watch.
#include "framework/core/system/CPreciseCPUWatch.h"
#include "framework/scripting/ScriptAddOns.h"
#include "framework/scripting/ScriptRegistration.h"

namespace Vesk::AngelScriptEngine {
namespace {

// The count starts at 1 for the reference that Factory hands to the script, so Factory makes no
// AddRef call.
struct SScriptStopWatch {
    int refCount = 1;
    System::CPreciseCPUWatch watch;
};

// Uses the generic calling convention in both modes, which is why it is registered with plain
// asFUNCTION and not through the macros.
void Factory(asIScriptGeneric* generic)
{
    auto* stopWatch = new SScriptStopWatch;
    *static_cast<SScriptStopWatch**>(generic->GetAddressOfReturnLocation()) = stopWatch;
}

void AddRef(SScriptStopWatch* stopWatch)
{
    ++stopWatch->refCount;
}

void Release(SScriptStopWatch* stopWatch)
{
    if (--stopWatch->refCount == 0)
        delete stopWatch;
}

double GetElapsed(const SScriptStopWatch* stopWatch)
{
    return stopWatch->watch.GetElapsedMilliseconds();
}
void Start(SScriptStopWatch* stopWatch)
{
    stopWatch->watch.Start();
}

// Stop reaches the watch only while it is running, so a script may call it twice in a row or
// before any Start.
void Stop(SScriptStopWatch* stopWatch)
{
    if (stopWatch->watch.IsRunning())
        stopWatch->watch.Stop();
}

} // namespace

// The type must come first, because the later calls name it. A negative result makes ok false, and
// the && chain then skips the remaining registrations.
bool RegisterScriptStopWatch(asIScriptEngine& engine)
{
    using namespace AngelScript;
    bool ok = engine.RegisterObjectType("StopWatch", sizeof(SScriptStopWatch), asOBJ_REF) >= 0;
    ok = ok && engine.RegisterObjectBehaviour("StopWatch", asBEHAVE_FACTORY, "StopWatch@ f()", asFUNCTION(Factory),
                                              asCALL_GENERIC) >= 0;
    ok = ok && VESK_AS_BEHAVIOUR(engine, "StopWatch", asBEHAVE_ADDREF, "void f()", AddRef) >= 0;
    ok = ok && VESK_AS_BEHAVIOUR(engine, "StopWatch", asBEHAVE_RELEASE, "void f()", Release) >= 0;
    ok = ok && VESK_AS_METHOD(engine, "StopWatch", "double get_elapsed() const property", GetElapsed) >= 0;
    ok = ok && VESK_AS_METHOD(engine, "StopWatch", "void Start()", Start) >= 0;
    return ok && VESK_AS_METHOD(engine, "StopWatch", "void Stop()", Stop) >= 0;
}

} // namespace Vesk::AngelScriptEngine
