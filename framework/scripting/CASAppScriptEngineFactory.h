#pragma once
// Makes the script engine of a skin: a CASAppScriptEngine set up with the skin's options (a
// trusted skin's scripts may reach the machine; by default they may not) that uses "Vs::GUI".
// Skin thread only.
#include "framework/scripting/IAppScriptEngineFactory.h"

namespace Vesk::AppEngineAngelScript {

class CASAppScriptEngineFactory : public AppEngine::IAppScriptEngineFactory {
public:
    [[nodiscard]] AppEngine::IAppScriptEngine* CreateScriptEngine(const AppEngine::SAppScriptEngineOptions* options) override;
};

} // namespace Vesk::AppEngineAngelScript
