/*
 * Hands the caller ownership of a ready engine, or null when SetUp fails, in which case the
 * unique_ptr deletes it; null options mean default ones.
 */
#include "framework/scripting/CASAppScriptEngineFactory.h"

#include "framework/scripting/CASAppScriptEngine.h"

#include <memory>

namespace Vesk::AppEngineAngelScript {

AppEngine::IAppScriptEngine* CASAppScriptEngineFactory::CreateScriptEngine(const AppEngine::SAppScriptEngineOptions* options)
{
    auto engine = std::make_unique<CASAppScriptEngine>();
    if (!engine->SetUp(options ? *options : AppEngine::SAppScriptEngineOptions{}))
        return nullptr;
    engine->UseNamespace("Vs::GUI");
    return engine.release();
}

} // namespace Vesk::AppEngineAngelScript
