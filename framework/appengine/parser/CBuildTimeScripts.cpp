/*
 * Keeps two script engines, indexed by trust, whose initialised flag tells GetEngine whether Init
 * must run, again after a failure, and EndParse whether there is anything to clear.
 */
#include "framework/appengine/parser/CBuildTimeScripts.h"

namespace Vesk::AppEngine {

AngelScriptEngine::CASEngine* CBuildTimeScripts::GetEngine(bool trusted, const std::string& skinFolder, Core::IMessageLog* log)
{
    SEngine& slot = m_engines[trusted ? 1 : 0];
    if (slot.engine == nullptr)
        slot.engine = std::make_unique<AngelScriptEngine::CASEngine>();
    if (!slot.initialised)
        slot.initialised = slot.engine->Init(log, true, true, trusted);
    if (!slot.initialised)
        return nullptr;
    slot.engine->SetSkinFolder(skinFolder);
    return slot.engine.get();
}

void CBuildTimeScripts::EndParse(bool keepEngines)
{
    for (SEngine& slot : m_engines) {
        if (!slot.initialised)
            continue;
        if (keepEngines) {
            slot.engine->DiscardModule();
        } else {
            // The engine object stays; the cleared flag makes the next GetEngine run Init on it
            // again.
            slot.initialised = false;
            slot.engine->Reset();
        }
    }
}

} // namespace Vesk::AppEngine
