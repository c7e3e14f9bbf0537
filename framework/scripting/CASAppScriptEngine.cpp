/*
 * Takes a skin's script engine from set-up to tear-down, apart from the classes and script
 * objects, which other members build. SetUp resets everything and registers the proxy types, after
 * which callers add script sections and queue commands. Build compiles the module first and then
 * the queued command scripts. Disconnect drops the skin's state but leaves the embedded engine and
 * the pool standing, so a full teardown is Disconnect, engine reset, then ReleasePools.
 */
#include "framework/scripting/CASAppScriptEngine.h"

#include "framework/scripting/CASCommand.h"
#include "framework/scripting/CASProxyBase.h"
#include "framework/scripting/CASProxyPool.h"
#include "framework/scripting/ProxyRegistration.h"
#include "framework/scripting/ScriptThisRewrite.h"

#include <iterator>

namespace Vesk::AppEngineAngelScript {

namespace {

// The order in which the set-up registers the proxy types (a declaration names only types
// registered before it). A kind whose proxy is not in the kind table is left out.
constexpr int32_t kSetUpOrder[] = {
    kObjectKind,     kEventKind,        kConstParamKind,  kParamKind,         kConstCurveKind,
    kCurveKind,      kConstSurfaceKind, kSurfaceKind,     kConstPropertyKind, kPropertyKind,
    kConstGroupKind, kGroupKind,        kConstStringKind, kStringKind,        kActionKind,
};

} // namespace

CASAppScriptEngine::CASAppScriptEngine(Core::IMessageLog* log)
{
    m_engine.SetMessageLog(log);
}

CASAppScriptEngine::~CASAppScriptEngine()
{
    // Script globals are registered by the address of their block in m_pool, so the engine that
    // refers to them is reset before the pool is released.
    Disconnect();
    m_engine.Reset();
    ReleasePools();
}

bool CASAppScriptEngine::SetUp(const AppEngine::SAppScriptEngineOptions& options)
{
    // The same teardown as in the destructor lets SetUp run again on an engine already in use.
    Disconnect();
    m_engine.Reset();
    ReleasePools();
    if (!m_engine.Init(nullptr, options.garbageCollectionEnabled, options.jitEnabled, options.trustedSkin))
        return false;
    m_engine.SetSkinFolder(options.skinFolder);
    const bool registered = RegisterBaseTypes();
    // Always generic: the function reads its engine from the registration's auxiliary pointer.
    m_engine.GetScriptEngine()->RegisterGlobalFunction("ref@ getObjectById(const string &in)", asFUNCTION(GetObjectByIdGeneric),
                                                       asCALL_GENERIC, this);
    return registered;
}

bool CASAppScriptEngine::RegisterBaseTypes()
{
    asIScriptEngine* engine = m_engine.GetScriptEngine();
    bool registered = true;
    for (int32_t kind : kSetUpOrder) {
        const SProxyKindRow* row = FindProxyKindRow(kind);
        if (row == nullptr)
            continue;
        // The call stands left of the && so that one refused type does not stop the later kinds
        // from being registered.
        registered = row->registerType(engine, nullptr, nullptr, "Vs") && registered;
        CDefaultNamespaceScope scope(*engine, "Vs");
        // The lookup by name searches the default namespace, hence the scope. CreateObject later
        // refuses a type whose marked kind differs from its object's.
        MarkProxyType(engine->GetTypeInfoByName(GetProxyTypeName(kind)), kind);
    }
    return registered;
}

void CASAppScriptEngine::ReleasePools()
{
    // Each SGlobal holds a raw block pointer into the pool, so the list goes first.
    m_globals.clear();
    if (m_pool != nullptr)
        m_pool->Release();
    m_pool = nullptr;
}

// Leaves m_globals and the pool in place because the embedded engine still points at those blocks;
// the proxies are only invalidated.
void CASAppScriptEngine::Disconnect()
{
    m_built = false;
    for (SPendingCommand& pending : m_pending)
        pending.command->SetScript(nullptr, false);
    m_pending.clear();
    if (m_pool != nullptr)
        m_pool->InvalidateAll();
    m_objectCount = 0;
    DetachDictionary();
    m_globalTypes.clear();
    m_collectionElementCounts.clear();
    m_declaredClasses.clear();
    m_classByShape.clear();
    m_shapeByDeclaredClass.clear();
}

bool CASAppScriptEngine::DeclareClass(const char* typedPath, const char* className)
{
    if (typedPath == nullptr || className == nullptr)
        return false;
    // The first declaration for a path wins; a second one returns false and changes nothing.
    return m_declaredClasses.emplace(typedPath, className).second;
}

bool CASAppScriptEngine::AddScriptFile(const char* path, Core::IMessageLog* log)
{
    return m_engine.AddScriptFile(path, log);
}

bool CASAppScriptEngine::AddScriptSection(const char* sectionName, const char* code, Core::IMessageLog* log, int lineOffset)
{
    return m_engine.AddScriptSection(sectionName, code, log, lineOffset);
}

bool CASAppScriptEngine::UseNamespace(const char* name)
{
    return m_engine.UseNamespace(name);
}

Core::ICommand* CASAppScriptEngine::CreateScriptCommand(const char* code, const char* thisName, const char* sectionName, int line)
{
    std::string text = code ? code : "";
    if (thisName != nullptr && *thisName != '\0') {
        // The name is pasted into source text, so it is checked before the replacement.
        if (!IsSafeThisName(thisName)) {
            m_engine.LogMessage(0, UnsafeThisNameMessage(thisName).c_str());
            return nullptr;
        }
        text = ReplaceThisWord(text, thisName);
    }
    auto* command = new AngelScriptEngine::CASCommand();
    // The list and the caller share this pointer, and Build or Disconnect dereferences it, so the
    // command must live until one of them has handled it.
    m_pending.push_back({thisName ? thisName : "", std::move(text), sectionName ? sectionName : "", line, command});
    return command;
}

bool CASAppScriptEngine::Build(Core::IMessageLog* log)
{
    if (!m_built) {
        // Set before the attempt, so the module is built once until Disconnect, even if that
        // fails; the commands then stay queued.
        m_built = true;
        if (!m_engine.BuildModule(log))
            return false;
    }
    bool compiled = true;
    for (SPendingCommand& pending : m_pending) {
        if (pending.command->HasScript())
            continue;
        AngelScriptEngine::IASScript* script =
            m_engine.CompileLocalScript(pending.code.c_str(), log, pending.sectionName.c_str(), pending.line);
        pending.command->SetScript(script, true);
        pending.thisName.clear();
        pending.code.clear();
        // A failed script makes the result false, but the remaining commands are still compiled.
        compiled = compiled && script != nullptr;
    }
    m_pending.clear();
    return compiled;
}

} // namespace Vesk::AppEngineAngelScript
