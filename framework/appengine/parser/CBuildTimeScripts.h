#pragma once
// The script engines of a parser's build-time scripts (VARIABLE scripts and the root element's
// build_time_script_include). Trust belongs to the file the script text came from: text from a file
// inside a trusted skin's own folder runs in an engine with machine access, any other text in one
// without, so that neither sees the other's functions. Both read files and include script files
// only inside the skin's own folder, as the skin's run-time scripts do (a skin without a folder of
// its own reads and includes nothing). Each engine is made and set up on first use. Main thread.
#include "framework/scripting/CASEngine.h"

#include <array>
#include <memory>
#include <string>

namespace Vesk::Core {
class IMessageLog;
}

namespace Vesk::AppEngine {

class CBuildTimeScripts {
public:
    // The engine for script text of that trust, reading inside skinFolder; null when it cannot be set
    // up.
    [[nodiscard]] AngelScriptEngine::CASEngine* GetEngine(bool trusted, const std::string& skinFolder, Core::IMessageLog* log);
    // At the end of a parse: the engines go, or, kept for the next parse, only their modules.
    void EndParse(bool keepEngines);

private:
    struct SEngine {
        std::unique_ptr<AngelScriptEngine::CASEngine> engine;
        bool initialised = false;
    };
    std::array<SEngine, 2> m_engines;
};

} // namespace Vesk::AppEngine
