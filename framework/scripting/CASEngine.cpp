#include "framework/scripting/CASEngine.h"

#include "framework/core/core/IMessageLog.h"
#include "framework/core/events/ICommand.h"
#include "framework/graphics/SkinFileAccess.h"
#include "framework/scripting/ScriptAccess.h"
#include "framework/scripting/ScriptAddOns.h"
#include "framework/scripting/ScriptCallAdapters.h"
#include "framework/scripting/ScriptMemory.h"
#include "framework/scripting/ScriptNesting.h"
#include "framework/scripting/ScriptThread.h"

#include <angelscript/scriptbuilder.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace Vesk::AngelScriptEngine {

namespace {

constexpr const char* kLocalScriptName = "_LocalScript_";
// The clock is read once every so many line callbacks.
constexpr int kLinesPerClockRead = 64;
// Script call stack: beyond it a run ends with the library's "Stack overflow" exception.
constexpr AngelScript::asPWORD kMaxStackBytes = 4u << 20;
constexpr AngelScript::asPWORD kMaxCallStack = 10000;

// Reads a whole script file of at most kMaxScriptFileBytes.
bool ReadScriptFile(const std::string& path, std::string& code)
{
    std::error_code error;
    auto const size = std::filesystem::file_size(path, error);
    if (error || size > kMaxScriptFileBytes)
        return false;
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    code = text.str();
    return static_cast<bool>(file);
}

} // namespace

// Makes a log the current one for the duration of an operation (a null log keeps the current one).
class CLogScope {
public:
    CLogScope(CASEngine& engine, Core::IMessageLog* log) : m_engine(engine), m_previous(engine.m_log)
    {
        if (log)
            engine.m_log = log;
    }
    ~CLogScope() { m_engine.m_log = m_previous; }
    CLogScope(const CLogScope&) = delete;
    CLogScope& operator=(const CLogScope&) = delete;

private:
    CASEngine& m_engine;
    Core::IMessageLog* m_previous;
};

// Brackets a run of the main context: the outermost one is the run the watchdog times.
class CRunScope {
public:
    explicit CRunScope(CASEngine& engine) : m_engine(engine)
    {
        if (engine.m_runDepth++ == 0) {
            engine.m_timedOut = false;
            engine.m_runStart = std::chrono::steady_clock::now();
            if (engine.m_watchdog)
                engine.m_watchdog->BeginRun();
        }
    }
    ~CRunScope()
    {
        if (--m_engine.m_runDepth == 0)
            m_engine.EndOwnerRun();
    }
    CRunScope(const CRunScope&) = delete;
    CRunScope& operator=(const CRunScope&) = delete;

private:
    CASEngine& m_engine;
};

// Brackets a build: contexts the library requests for global initialisers end at the deadline.
class CBuildScope {
public:
    explicit CBuildScope(CASEngine& engine) : m_engine(engine)
    {
        engine.m_buildDeadline = std::chrono::steady_clock::now() + engine.m_timeBudget;
        engine.m_building = true;
        engine.m_timedOut = false;
        engine.m_lineCountdown = kLinesPerClockRead;
    }
    ~CBuildScope() { m_engine.m_building = false; }
    CBuildScope(const CBuildScope&) = delete;
    CBuildScope& operator=(const CBuildScope&) = delete;

private:
    CASEngine& m_engine;
};

const char* CASEngine::AbortText(ScriptMemory::CRunGuard::EAbort abort)
{
    return abort == ScriptMemory::CRunGuard::EAbort::kObjects ? kTooManyObjectsText : kOutOfMemoryText;
}

bool UseGenericCalls()
{
    return GetLibraryCallingMode() == EScriptCallingMode::kGeneric;
}

CASEngine::CASScript::~CASScript()
{
    if (m_function)
        m_function->Release();
}

bool CASEngine::CASScript::Run(Core::IMessageLog* log)
{
    return RunWithResult(nullptr, 0, log);
}

bool CASEngine::CASScript::RunWithResult(void* result, int typeId, Core::IMessageLog* log)
{
    if (!m_function || !m_engine.m_context)
        return false;
    CLogScope scope(m_engine, log);
    return m_engine.RunFunction(m_function, m_returnType, result, typeId);
}

CASEngine::CASEngine() : m_namespaceTable(GetScriptNamespaces())
{
    System::SeedRandomEngine(m_random);
}

CASEngine::~CASEngine()
{
    Reset();
}

CASEngine* CASEngine::FromScriptEngine(asIScriptEngine* engine)
{
    return engine ? static_cast<CASEngine*>(engine->GetUserData(kEngineUserData)) : nullptr;
}

bool CASEngine::Init(Core::IMessageLog* log, bool automaticGarbageCollection, bool /*useJIT*/, bool machineAccess)
{
    CLogScope scope(*this, log);
    Reset();
    m_shareMeter.Reset();
    ScriptMemory::Install();
    m_ownerThread = std::this_thread::get_id();
    m_machineAccess = machineAccess;
    m_engine = AngelScript::asCreateScriptEngine(ANGELSCRIPT_VERSION);
    if (!m_engine)
        return false;
    m_engine->SetUserData(this, kEngineUserData);
    SetFileAccessAllowed(*m_engine, machineAccess);
    if (!SetUpEngine(automaticGarbageCollection) || !RegisterInterfaces())
        return false;
    m_context = m_engine->CreateContext();
    if (!m_context)
        return false;
    m_context->SetExceptionCallback(asMETHOD(CASEngine, OnException), this, AngelScript::asCALL_THISCALL);
    m_context->SetLineCallback(asMETHOD(CASEngine, OnSuspend), this, AngelScript::asCALL_THISCALL);
    m_watchdog = std::make_unique<CScriptWatchdog>(*m_context, m_timeBudget);
    m_builder = new AngelScript::CScriptBuilder;
    m_builder->SetIncludeCallback(&IncludeCallback, this);
    return true;
}

bool CASEngine::SetUpEngine(bool automaticGarbageCollection)
{
    using namespace AngelScript;
    if (m_engine->SetMessageCallback(asMETHOD(CASEngine, OnMessage), this, asCALL_THISCALL) < 0)
        return false;
    m_engine->SetEngineProperty(asEP_AUTO_GARBAGE_COLLECT, automaticGarbageCollection);
    m_engine->SetEngineProperty(asEP_ALLOW_UNSAFE_REFERENCES, 1);
    m_engine->SetEngineProperty(asEP_BUILD_WITHOUT_LINE_CUES, 1);
    m_engine->SetEngineProperty(asEP_OPTIMIZE_BYTECODE, 1);
    m_engine->SetEngineProperty(asEP_USE_CHARACTER_LITERALS, 1);
    // Global variables are initialised once the census knows the module's classes.
    m_engine->SetEngineProperty(asEP_INIT_GLOBAL_VARS_AFTER_BUILD, 0);
    int const accessorMode = m_engine->SetEngineProperty(asEP_PROPERTY_ACCESSOR_MODE, 2);
    // Deep recursion ends in a script exception instead of taking the process's memory.
    m_engine->SetEngineProperty(asEP_MAX_STACK_SIZE, kMaxStackBytes);
    m_engine->SetEngineProperty(asEP_MAX_CALL_STACK_SIZE, kMaxCallStack);
    // Contexts the library asks for (global initialisation, script threads) get our callbacks.
    m_engine->SetContextCallbacks(&RequestContextCallback, &ReturnContextCallback, this);
    return accessorMode >= 0;
}

bool CASEngine::RegisterInterfaces()
{
    if (!RegisterLibraryAddOns(*m_engine, m_machineAccess))
        return false;
    // A skin without trust gets a few threads, at the idle priority.
    m_threads = new CScriptThreadRegistry(*m_engine, m_machineAccess ? kMaxRunningScriptThreads : kMaxUntrustedScriptThreads,
                                          !m_machineAccess);
    if (!RegisterScriptXml(*m_engine) || !RegisterScriptUTF8(*m_engine) || !RegisterScriptStopWatch(*m_engine) ||
        !RegisterScriptThreads(*m_engine, *m_threads))
        return false;
    m_handleTypeId = m_engine->GetTypeIdByDecl("any@");
    m_stringTypeId = m_engine->GetTypeIdByDecl("string");
    return RegisterScriptBaseFunctions(*m_engine);
}

void CASEngine::Reset()
{
    if (m_threads)
        m_threads->StopAll();
    m_watchdog.reset();
    m_census.Clear();
    if (m_context) {
        m_context->Release();
        m_context = nullptr;
    }
    if (m_engine) {
        m_engine->ShutDownAndRelease();
        m_engine = nullptr;
    }
    delete m_threads;
    m_threads = nullptr;
    delete m_builder;
    m_builder = nullptr;
    m_usedNamespaces.clear();
    m_module = nullptr;
    AngelScript::asThreadCleanup();
}

bool CASEngine::StartModule()
{
    if (m_module)
        return true;
    if (!m_engine || !m_builder || m_builder->StartNewModule(m_engine, nullptr) < 0)
        return false;
    m_module = m_builder->GetModule();
    return m_module != nullptr;
}

bool CASEngine::AcceptsNesting(std::string_view code, const char* sectionName)
{
    if (MeasureScriptNesting(code) <= kMaxScriptNesting)
        return true;
    LogMessage(0, (std::string("Error: Code nested too deeply in ") + (sectionName ? sectionName : "")).c_str());
    return false;
}

// The library's script builder reads metadata ("[...]" before a declaration) and what follows it
// without looking at the section's end: a section that ends inside metadata or a block comment made
// it read past its copy of the text (or throw). Such a section can never compile: it is refused
// with its tokens read by the library's own tokenizer, as the builder reads them.
bool CASEngine::ClosesItsBrackets(std::string_view code, const char* sectionName)
{
    int open = 0;
    bool closed = true;
    for (std::size_t position = 0; position < code.size() && closed;) {
        AngelScript::asUINT length = 0;
        auto const type = m_engine->ParseToken(code.data() + position, code.size() - position, &length);
        std::string_view const token = code.substr(position, length);
        if (length == 0)
            closed = false;
        else if (type == AngelScript::asTC_KEYWORD && token == "[")
            ++open;
        else if (type == AngelScript::asTC_KEYWORD && token == "]")
            closed = --open >= 0;
        else if (type == AngelScript::asTC_COMMENT && token.substr(0, 2) == "/*")
            closed = token.size() >= 4 && token.substr(token.size() - 2) == "*/";
        position += length;
    }
    if (closed && open == 0)
        return true;
    LogMessage(0,
               (std::string("Error: Brackets or a comment left open at the end of ") + (sectionName ? sectionName : "")).c_str());
    return false;
}

bool CASEngine::AddBuilderSection(const char* sectionName, std::string_view code, int lineOffset)
{
    if (!AcceptsNesting(code, sectionName) || !ClosesItsBrackets(code, sectionName))
        return false;
    // The builder's own reading must not throw through us either.
    try {
        return m_builder->AddSectionFromMemory(sectionName, code.data(), static_cast<unsigned>(code.size()), lineOffset) >= 0;
    } catch (const std::exception& exception) {
        LogMessage(0, (std::string("Error: ") + exception.what() + " in " + sectionName).c_str());
        return false;
    }
}

// Adds a script file (by its absolute path, which names its section) once it passed the checks.
bool CASEngine::AddFileSection(const std::string& path)
{
    std::string const absolute = std::filesystem::absolute(path).lexically_normal().string();
    // The text of a skin's script files comes from the skin's own folder only, whatever an
    // #include names: trust belongs to the file the text came from. Markup without trust (a skin
    // restored from a state or a preset) has no folder, so it reads no script file at all.
    Graphics::CSkinFileAccess skin;
    skin.SetSkinFolder(m_skinFolder);
    if ((!m_skinFolder.empty() || !m_machineAccess) && !skin.IsOwnFile(absolute)) {
        LogMessage(0, ("Error: Script file refused, it is outside the skin folder: " + absolute).c_str());
        return false;
    }
    std::string code;
    if (!ReadScriptFile(absolute, code)) {
        LogMessage(0, ("Error: Cannot read script file " + absolute).c_str());
        return false;
    }
    return AddBuilderSection(absolute.c_str(), code, 0);
}

// Include directives of script files: the included file is resolved against the including one.
int CASEngine::IncludeCallback(const char* include, const char* from, AngelScript::CScriptBuilder*, void* self)
{
    std::filesystem::path path(include ? include : "");
    if (path.is_relative() && from)
        path = std::filesystem::path(from).parent_path() / path;
    return static_cast<CASEngine*>(self)->AddFileSection(path.string()) ? 0 : -1;
}

bool CASEngine::AddScriptFile(const char* path, Core::IMessageLog* log)
{
    CLogScope scope(*this, log);
    return StartModule() && path && AddFileSection(path);
}

bool CASEngine::AddScriptSection(const char* sectionName, const char* code, Core::IMessageLog* log, int lineOffset)
{
    CLogScope scope(*this, log);
    return StartModule() && code && AddBuilderSection(sectionName ? sectionName : "", code, lineOffset);
}

// The main context keeps the last function it ran (and through it the module's globals) until
// the next run; building or discarding the module needs it released.
void CASEngine::ReleaseIdleContext()
{
    if (m_context && m_context->GetState() != AngelScript::asEXECUTION_ACTIVE)
        m_context->Unprepare();
}

bool CASEngine::BuildModule(Core::IMessageLog* log)
{
    CLogScope scope(*this, log);
    if (!StartModule())
        return false;
    ReleaseIdleContext();
    CBuildScope build(*this); // the initialisers of global variables share the build's bounds
    m_census.Clear();
    if (m_builder->BuildModule() < 0)
        return false;
    m_census.Take(*m_module);
    return InitialiseGlobals();
}

bool CASEngine::InitialiseGlobals()
{
    asIScriptContext* context = RequestContext();
    if (!context)
        return false;
    bool initialised = false;
    auto abort = ScriptMemory::CRunGuard::EAbort::kNone;
    {
        ScriptMemory::CRunGuard guard(*context, &m_census);
        initialised = m_module->ResetGlobalVars(context) >= 0;
        abort = guard.GetAbort();
    }
    ReturnContext(context);
    if (abort != ScriptMemory::CRunGuard::EAbort::kNone)
        LogAbort(AbortText(abort));
    return initialised;
}

void CASEngine::DiscardModule()
{
    if (m_engine && m_module) {
        ReleaseIdleContext();
        m_census.Clear();
        m_engine->DiscardModule(m_module->GetName());
        m_module = nullptr;
    }
}

asIScriptFunction* CASEngine::CompileFunction(const char* code, int returnTypeId, const char* sectionName, int line)
{
    const char* section = sectionName && *sectionName ? sectionName : kLocalScriptName;
    if (!AcceptsNesting(code ? code : "", section))
        return nullptr;
    asITypeInfo* held = returnTypeId & AngelScript::asTYPEID_MASK_OBJECT ? m_engine->GetTypeInfoById(returnTypeId) : nullptr;
    if (held)
        held->AddRef();
    std::string text = returnTypeId ? m_engine->GetTypeDeclaration(returnTypeId, true) : "void";
    text.append(" _LocalScript_() {\n").append(code ? code : "").append("\n;}");
    asIScriptModule* module = m_module ? m_module : m_engine->GetModule(kLocalScriptName, AngelScript::asGM_ALWAYS_CREATE);
    asIScriptFunction* function = nullptr;
    if (module->CompileFunction(section, text.c_str(), line - 1, 0, &function) < 0)
        function = nullptr;
    if (held)
        held->Release();
    return function;
}

CASEngine::CASScript* CASEngine::CompileLocalScript(const char* code, Core::IMessageLog* log, const char* sectionName, int line)
{
    CLogScope scope(*this, log);
    if (!StartModule() || !m_context)
        return nullptr;
    asIScriptFunction* function = CompileFunction(code, 0, sectionName, line);
    return function ? new CASScript(function, *this) : nullptr;
}

CASEngine::CASScript* CASEngine::CompileExpression(const char* code, int returnTypeId, Core::IMessageLog* log)
{
    CLogScope scope(*this, log);
    if (!StartModule() || !m_context)
        return nullptr;
    asIScriptFunction* function = CompileFunction(code, returnTypeId, nullptr, 0);
    return function ? new CASScript(function, *this) : nullptr;
}

bool CASEngine::EvaluateToString(const char* code, char*& out, Core::IMessageLog* log)
{
    out = nullptr;
    CLogScope scope(*this, log);
    if (!StartModule() || !m_context)
        return false;
    asIScriptFunction* function = CompileFunction(code, m_stringTypeId, nullptr, 0);
    if (!function)
        return false;
    std::string value;
    bool const finished = RunFunction(function, &value, m_stringTypeId);
    function->Release();
    if (!finished)
        return false;
    out = new char[value.size() + 1];
    std::memcpy(out, value.c_str(), value.size() + 1);
    return true;
}

CASEngine::SReturnType CASEngine::DescribeReturn(asIScriptFunction* function) const
{
    int const typeId = function ? function->GetReturnTypeId() : 0;
    bool const primitive = typeId && (typeId & AngelScript::asTYPEID_MASK_OBJECT) == 0;
    return {typeId, primitive ? m_engine->GetSizeOfPrimitiveType(typeId) : 0};
}

bool CASEngine::RunFunction(asIScriptFunction* function, void* result, int typeId)
{
    return RunFunction(function, DescribeReturn(function), result, typeId);
}

bool CASEngine::RunFunction(asIScriptFunction* function, const SReturnType& returnType, void* result, int typeId)
{
    asIScriptContext* context = m_context;
    // The main context is active only while a run of ours executes on this (the owner) thread.
    bool const nested = m_runDepth > 0 && context->GetState() == AngelScript::asEXECUTION_ACTIVE;
    if (nested && context->PushState() < 0)
        return false;
    CRunScope run(*this);
    bool finished = false;
    auto abort = ScriptMemory::CRunGuard::EAbort::kNone;
    {
        ScriptMemory::CRunGuard guard(*context, &m_census);
        finished = context->Prepare(function) >= 0 && context->Execute() == AngelScript::asEXECUTION_FINISHED;
        abort = guard.GetAbort();
    }
    bool const guardAborted = abort != ScriptMemory::CRunGuard::EAbort::kNone;
    if (guardAborted && finished)
        m_lateAbort = true; // the abort came after the run's last check: it must not reach the next run
    if (finished && result && typeId && returnType.typeId == typeId)
        CopyResult(*context, result, returnType);
    if (!finished && guardAborted)
        LogAbort(AbortText(abort));
    else if (!finished && m_watchdog->Aborted())
        LogAbort(m_watchdog->AbortedForMemory() ? kOutOfMemoryText : kTimedOutText);
    if (nested) {
        context->PopState();
        if (m_timedOut)
            context->Abort(); // the outer run ends with the inner one
    }
    return finished && returnType.typeId == typeId;
}

void CASEngine::CopyResult(asIScriptContext& context, void* result, const SReturnType& returnType)
{
    int const typeId = returnType.typeId;
    if (returnType.primitiveSize > 0) {
        std::memcpy(result, context.GetAddressOfReturnValue(), static_cast<std::size_t>(returnType.primitiveSize));
    } else if (typeId & AngelScript::asTYPEID_OBJHANDLE) {
        void* object = context.GetReturnObject();
        if (object)
            m_engine->AddRefScriptObject(object, m_engine->GetTypeInfoById(typeId));
        *static_cast<void**>(result) = object;
    } else if (typeId & AngelScript::asTYPEID_MASK_OBJECT) {
        m_engine->AssignScriptObject(result, context.GetReturnObject(), m_engine->GetTypeInfoById(typeId));
    }
}

bool CASEngine::UseNamespace(const char* name)
{
    if (!name)
        return false;
    auto const entry = std::find_if(m_namespaceTable.begin(), m_namespaceTable.end(),
                                    [name](const SScriptNamespace& item) { return std::strcmp(item.name, name) == 0; });
    if (entry == m_namespaceTable.end())
        return false;
    if (std::find(m_usedNamespaces.begin(), m_usedNamespaces.end(), name) != m_usedNamespaces.end())
        return true;
    m_usedNamespaces.emplace_back(name);
    if (m_engine && entry->registration)
        entry->registration(*m_engine);
    return true;
}

void CASEngine::SetTimeBudget(std::chrono::milliseconds budget)
{
    m_timeBudget = budget;
    if (m_watchdog)
        m_watchdog->SetBudget(budget);
}

void CASEngine::CollectGarbageStep()
{
    if (m_engine)
        m_engine->GarbageCollect(AngelScript::asGC_ONE_STEP, 1);
}

void CASEngine::CollectGarbage()
{
    if (m_engine)
        m_engine->GarbageCollect(AngelScript::asGC_FULL_CYCLE, 1);
}

void CASEngine::LogMessage(int32_t type, const char* text)
{
    std::lock_guard lock(m_logMutex);
    if (m_log)
        m_log->Log(type, text, 0);
}

void CASEngine::OnMessage(const asSMessageInfo& message)
{
    if (!m_log)
        return;
    if (!message.message) {
        LogMessage(2, "Unknown Error");
        return;
    }
    static constexpr const char* kPrefixes[] = {"Error: ", "Warning: ", ""};
    int const type = message.type == AngelScript::asMSGTYPE_ERROR ? 0 : message.type == AngelScript::asMSGTYPE_WARNING ? 1 : 2;
    std::string text = std::string(kPrefixes[type]) + message.message;
    if (message.section && *message.section)
        text +=
            " in " + std::string(message.section) + "(" + std::to_string(message.row) + ":" + std::to_string(message.col) + ")";
    LogMessage(type, text.c_str());
}

void CASEngine::OnException(asIScriptContext* context)
{
    if (!m_log)
        return;
    const char* exception = context->GetExceptionString();
    if (exception && std::strcmp(exception, kOutOfMemoryText) == 0 && ScriptMemory::IsRefusalReported())
        return;
    std::string text = std::string("Exception: ") + (exception ? exception : "");
    const char* section = nullptr;
    int column = 0;
    int const line = context->GetExceptionLineNumber(&column, &section);
    if (section && *section)
        text += " in " + std::string(section) + "(" + std::to_string(line) + ":" + std::to_string(column) + ")";
    LogMessage(0, text.c_str());
}

void CASEngine::EndOwnerRun()
{
    bool const lateAbort = std::exchange(m_lateAbort, false);
    if ((m_watchdog && m_watchdog->EndRun()) || lateAbort)
        ReleaseIdleContext(); // an abort that came too late must not reach the next run
    if (!m_shareMeter.AddRun(m_runStart, std::chrono::steady_clock::now()))
        return;
    LogMessage(0, ("Exception: scripts ran more than " + std::to_string(kMaxThreadShareInWindow.count()) + " ms of the last " +
                   std::to_string(kThreadShareWindow.count()) + " ms")
                      .c_str());
    if (m_shareListener)
        m_shareListener->Execute();
}

void CASEngine::LogAbort(const char* reason)
{
    if (!m_timedOut) {
        m_timedOut = true;
        LogMessage(0, (std::string("Exception: ") + reason).c_str());
    }
}

// Line callback of the contexts the library requests: script threads end when the engine stops
// them, global initialisers at the build's deadline. (The main context's run ends through its
// watchdog: its callback only watches memory.)
void CASEngine::OnLine(asIScriptContext* context)
{
    if (context->GetUserData(kThreadContextUserData)) {
        // A run its guard aborted says why when it ends.
        if (ScriptMemory::IsOverCap() && !ScriptMemory::IsGuardedRunAborted())
            LogMessage(0, (std::string("Exception: ") + kOutOfMemoryText).c_str());
        if ((m_threads && m_threads->IsStopping()) || ScriptMemory::IsOverCap())
            context->Abort();
        return;
    }
    if (!m_building || !IsOwnerThread())
        return;
    if (ScriptMemory::IsOverCap()) {
        LogAbort(kOutOfMemoryText);
        context->Abort();
        return;
    }
    if (--m_lineCountdown > 0)
        return;
    m_lineCountdown = kLinesPerClockRead;
    if (!m_timedOut && std::chrono::steady_clock::now() < m_buildDeadline)
        return;
    LogAbort(kTimedOutText);
    context->Abort();
}

// Line callback of every context (the library calls it at loops and calls): the resident growth of
// the run in progress (ScriptMemory.h), then the bounds of the contexts the library requests.
void CASEngine::OnSuspend(asIScriptContext* context)
{
    ScriptMemory::CheckGuardedHeap();
    if (context != m_context)
        OnLine(context);
}

asIScriptContext* CASEngine::RequestContext()
{
    asIScriptContext* context = m_engine->CreateContext();
    if (!context)
        return nullptr;
    context->SetExceptionCallback(asMETHOD(CASEngine, OnException), this, AngelScript::asCALL_THISCALL);
    context->SetLineCallback(asMETHOD(CASEngine, OnSuspend), this, AngelScript::asCALL_THISCALL);
    return context;
}

void CASEngine::ReturnContext(asIScriptContext* context)
{
    if (context)
        context->Release();
}

asIScriptContext* CASEngine::RequestContextCallback(asIScriptEngine*, void* self)
{
    return static_cast<CASEngine*>(self)->RequestContext();
}

void CASEngine::ReturnContextCallback(asIScriptEngine*, asIScriptContext* context, void* self)
{
    static_cast<CASEngine*>(self)->ReturnContext(context);
}

} // namespace Vesk::AngelScriptEngine
