#pragma once

namespace Vesk::Core {
class IMessageLog;
}

namespace Vesk::AngelScriptEngine {

// A compiled piece of script code of one engine; it must not outlive that engine.
// Runs on the engine's owner thread only.
class IASScript {
public:
    // True when the code ran to its end (false after an exception, an abort or a failed start).
    // A log given here receives the run's messages instead of the engine's current log.
    virtual bool Run(Core::IMessageLog* log) = 0;
    // As Run, and true only when the code's return type id is typeId as well; only then is the
    // value copied to result (a handle gets one reference for the receiver).
    virtual bool RunWithResult(void* result, int typeId, Core::IMessageLog* log) = 0;
    virtual ~IASScript() = default;
};

} // namespace Vesk::AngelScriptEngine
