#pragma once

#include <chrono>

#include "framework/core/core/IDisconnect.h"
#include "framework/core/events/ICommand.h"
#include "framework/scripting/IScriptLoader.h"

namespace Vesk::Runtime {
class IConstDynamicObjectsDictionary;
}

namespace Vesk::AppEngine {

// The script engine of one skin model: scripts reach the model's objects by identifier and as
// globals of generated classes. The skin model owns it and disconnects it with its other objects.
// Called on the skin model's thread only.
class IAppScriptEngine : public Core::IDisconnect, public IScriptLoader {
public:
    // Records the script class for the proxy of the objects at typedPath ("bank[].gain"); the first
    // declaration of a path wins (false for a later one).
    virtual bool DeclareClass(const char* typedPath, const char* className) = 0;
    // Registers one script class per object shape found in the dictionary, which is not kept.
    virtual bool RegisterObjectTypes(const Runtime::IConstDynamicObjectsDictionary& objects, Core::IMessageLog* log) = 0;
    // Attaches the dictionary (not owned, until Disconnect) and creates the proxies and globals.
    // Called again (the model is built once per MODEL element and once more at the SKIN end), it
    // keeps the globals made before, alive and refreshed, and adds those of the new names.
    virtual bool CreateScriptObjects(const Runtime::IConstDynamicObjectsDictionary& objects, Core::IMessageLog* log) = 0;
    // Whether the scripts took more than their share of the model's thread (more than half of any
    // 5 s): the skin's timers stop then.
    [[nodiscard]] virtual bool HasExceededThreadShare() const { return false; }
    // Executed once when they do (not owned; null for none).
    virtual void SetThreadShareListener(Core::ICommand* listener) { (void)listener; }
    // The time one run of the scripts may take (0: the engine has no bound to tell), and a new one
    // for the runs that start from now on (a timer bounds the calls of its tick so).
    [[nodiscard]] virtual std::chrono::milliseconds GetRunTimeBudget() const { return {}; }
    virtual void SetRunTimeBudget(std::chrono::milliseconds budget) { (void)budget; }
};

} // namespace Vesk::AppEngine
