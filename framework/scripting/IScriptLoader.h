#pragma once

namespace Vesk::Core {
class ICommand;
class IMessageLog;
} // namespace Vesk::Core

namespace Vesk::AppEngine {

// Takes a skin's script sources and script actions while the skin is read, and compiles them once
// the skin is built. Called on the skin's owner thread only.
class IScriptLoader {
public:
    // Adds the file as a section of the module to build; errors go to the log.
    virtual bool AddScriptFile(const char* path, Core::IMessageLog* log) = 0;
    // Adds the code as a named section; error positions count lines from lineOffset.
    virtual bool AddScriptSection(const char* sectionName, const char* code, Core::IMessageLog* log, int lineOffset) = 0;
    // Requests one of the product's script namespaces (for example "Vs::GUI").
    virtual bool UseNamespace(const char* name) = 0;
    // A new command (owned by the caller) that runs the code once Build compiled it; inside the code the
    // whole word "this" stands for thisName when thisName is not empty. Null when none can be made.
    [[nodiscard]] virtual Core::ICommand* CreateScriptCommand(const char* code, const char* thisName, const char* sectionName,
                                                              int line) = 0;
    // Builds the module once, then compiles every pending script command; true when all compiled.
    virtual bool Build(Core::IMessageLog* log) = 0;
    virtual ~IScriptLoader() = default;
};

} // namespace Vesk::AppEngine
