#pragma once

namespace Vesk::AppEngine {

class IAppScriptEngineFactory;
class ICustomActionFactory;

// How a host extends the markup of one skin model load before the passes run: action types and
// named constants. Used on the thread that builds the model.
class ICustomAppModel {
public:
    // Adds the type under name (exact, case-sensitive); the first registration of a name wins.
    // False for a null, empty or taken name; a factory handed over with ownership is then
    // destroyed.
    virtual bool RegisterCustomActionFactory(const char* name, ICustomActionFactory* factory, bool owned) = 0;
    // Sets (or replaces) a named constant that every pass sees as a define.
    virtual void SetDefine(const char* name, const char* value) = 0;
    virtual ~ICustomAppModel() = default;
    // Answers the previous factory (not owned).
    virtual IAppScriptEngineFactory* SetScriptEngineFactory(IAppScriptEngineFactory* factory) = 0;
};

} // namespace Vesk::AppEngine
