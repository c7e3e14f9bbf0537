#pragma once
// One script engine: the only way the rest of the system compiles and runs script code. It
// registers the library's add-ons, our own (XML, utf8, StopWatch, threads) and the base functions
// (print, rand, system, exec, eval, compile), holds one module built from sections, compiles
// pieces of code as local functions of that module and turns compiler messages and script
// exceptions into message-log entries.
//
// Scripts are outside content, so every run is bounded: a run of the owner thread is aborted
// after the time budget ("Exception: script timed out" is logged and the engine stays usable),
// script memory and the instances of script classes are capped (ScriptMemory.h,
// CScriptObjectCensus.h: "Exception: Out of memory", "Exception: Too many script objects"), source nested too deeply for the
// library's compiler is refused (ScriptNesting.h), and the calls that reach the user's machine (shell commands, files,
// file-writing functions) are refused with the script exception "not allowed for this skin"
// unless Init was given machine access (the engine's file-access switch, ScriptAccess.h).
//
// Owner thread only (the thread that called Init), except where a method says otherwise; script
// threads of the engine run concurrently but only through the thread add-on.
#include "framework/core/system/CRandomState.h"
#include "framework/scripting/CScriptObjectCensus.h"
#include "framework/scripting/CScriptShareMeter.h"
#include "framework/scripting/CScriptWatchdog.h"
#include "framework/scripting/IASScript.h"
#include "framework/scripting/ScriptLibrary.h"
#include "framework/scripting/ScriptMemory.h"
#include "framework/scripting/ScriptNamespaces.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace AngelScript {
class CScriptBuilder;
struct asSMessageInfo;
} // namespace AngelScript

namespace Vesk::Core {
class ICommand;
class IMessageLog;
} // namespace Vesk::Core

namespace Vesk::AngelScriptEngine {

class CScriptThreadRegistry;

inline constexpr const char* kTimedOutText = "script timed out";
inline constexpr const char* kOutOfMemoryText = "Out of memory";
inline constexpr const char* kTooManyObjectsText = "Too many script objects";
inline constexpr std::chrono::milliseconds kDefaultTimeBudget{2000};
// Script files (and the files they include) larger than this are refused.
inline constexpr std::uintmax_t kMaxScriptFileBytes = std::uintmax_t(16) << 20;

class CASEngine {
public:
    // What copying a function's return value needs, worked out once per compiled script.
    struct SReturnType {
        int typeId = 0;
        int primitiveSize = 0; // 0 for object and handle types
    };

    class CASScript : public IASScript {
    public:
        // Takes over one reference of the function.
        CASScript(asIScriptFunction* function, CASEngine& engine)
            : m_function(function), m_engine(engine), m_returnType(engine.DescribeReturn(function))
        {
        }
        ~CASScript() override;
        bool Run(Core::IMessageLog* log) override;
        bool RunWithResult(void* result, int typeId, Core::IMessageLog* log) override;
        asIScriptFunction* GetFunction() const { return m_function; }

    private:
        asIScriptFunction* m_function;
        CASEngine& m_engine;
        SReturnType m_returnType;
    };

    CASEngine();
    virtual ~CASEngine();
    CASEngine(const CASEngine&) = delete;
    CASEngine& operator=(const CASEngine&) = delete;

    void SetMessageLog(Core::IMessageLog* log) { m_log = log; }
    // Resets first. machineAccess lets scripts run shell commands, use files and write files.
    // The library has no JIT here: useJIT is accepted and scripts run interpreted.
    [[nodiscard]] bool Init(Core::IMessageLog* log, bool automaticGarbageCollection, bool useJIT, bool machineAccess = false);
    // Stops and joins the script threads, releases context and engine; every script and command
    // made by this engine must be gone before.
    void Reset();

    bool AddScriptFile(const char* path, Core::IMessageLog* log);
    bool AddScriptSection(const char* sectionName, const char* code, Core::IMessageLog* log, int lineOffset);
    bool BuildModule(Core::IMessageLog* log);
    void DiscardModule();
    // The caller owns the new script; null when the code does not compile.
    [[nodiscard]] CASScript* CompileLocalScript(const char* code, Core::IMessageLog* log, const char* sectionName, int line);
    [[nodiscard]] CASScript* CompileExpression(const char* code, int returnTypeId, Core::IMessageLog* log);
    // On success out is a new[] text the caller frees; it is null otherwise.
    bool EvaluateToString(const char* code, char*& out, Core::IMessageLog* log);

    asIScriptEngine* GetScriptEngine() const { return m_engine; }
    asIScriptModule* GetModule() const { return m_module; }
    int GetHandleTypeId() const { return m_handleTypeId; }
    int GetStringTypeId() const { return m_stringTypeId; }

    // Registers an optional script interface once; false for a name the table does not know.
    bool UseNamespace(const char* name);
    // The table UseNamespace looks names up in (the product's own by default). Before Init.
    void SetNamespaceTable(std::span<const SScriptNamespace> table) { m_namespaceTable = table; }

    virtual void CollectGarbageStep();
    virtual void CollectGarbage();

    // Time a run of the owner thread may take (nested runs share the outer run's budget).
    void SetTimeBudget(std::chrono::milliseconds budget);
    // Whether the runs of the owner thread took more than their share of it (CScriptShareMeter.h);
    // it stays so until Init.
    [[nodiscard]] bool HasExceededThreadShare() const { return m_shareMeter.IsTripped(); }
    // Executed once, after the run that exceeded the share (not owned; null for none).
    void SetThreadShareListener(Core::ICommand* listener) { m_shareListener = listener; }
    std::chrono::milliseconds GetTimeBudget() const { return m_timeBudget; }
    // Any thread.
    bool HasMachineAccess() const { return m_machineAccess; }
    // Why a run guard aborted its run, as the exception says (after "Exception: "). Any thread.
    static const char* AbortText(ScriptMemory::CRunGuard::EAbort abort);
    // The census that limits the instances of the module's script classes. Any thread.
    const CScriptObjectCensus& GetObjectCensus() const { return m_census; }
    // The skin's own folder: the only place where scripts without machine access read files
    // (empty: nowhere). Owner thread; read by the file functions on the scripts' threads.
    void SetSkinFolder(std::string folder) { m_skinFolder = std::move(folder); }
    const std::string& GetSkinFolder() const { return m_skinFolder; }

    // The engine wrapper that owns a library engine (null for another engine). Any thread.
    static CASEngine* FromScriptEngine(asIScriptEngine* engine);

    // Behaviour of the base script functions (ScriptBaseFunctions.cpp).
    void Print(const std::string& text);
    double Random(double min, double max);
    bool ExecuteCode(const std::string& code);
    // Evaluates code (after the evaluation rewrite) to an any@ handle with one reference, or null.
    void* EvaluateCode(const std::string& code);
    [[nodiscard]] CASScript* CompileEvaluation(const std::string& code, Core::IMessageLog* log);
    bool IsOwnerThread() const { return std::this_thread::get_id() == m_ownerThread; }
    // Writes to the current log, if any, from any thread of the engine.
    void LogMessage(int32_t type, const char* text);
    // Runs a script function to its end (a callback, delegates too): nested in the run in progress
    // or as a run of its own, within the run's time budget; its result is dropped. True when it
    // finished. Owner thread.
    bool RunCallback(asIScriptFunction* function) { return function && m_context && RunFunction(function, nullptr, 0); }

private:
    friend class CASScript;
    friend class CLogScope;
    friend class CRunScope;
    friend class CBuildScope;

    bool SetUpEngine(bool automaticGarbageCollection);
    bool RegisterInterfaces();
    bool StartModule();
    bool InitialiseGlobals();
    bool AcceptsNesting(std::string_view code, const char* sectionName);
    bool ClosesItsBrackets(std::string_view code, const char* sectionName);
    bool AddBuilderSection(const char* sectionName, std::string_view code, int lineOffset);
    bool AddFileSection(const std::string& path);
    static int IncludeCallback(const char* include, const char* from, AngelScript::CScriptBuilder* builder, void* self);
    void ReleaseIdleContext();
    asIScriptFunction* CompileFunction(const char* code, int returnTypeId, const char* sectionName, int line);
    // Runs the function in the main context; true when it finished (and the result was copied).
    SReturnType DescribeReturn(asIScriptFunction* function) const;
    bool RunFunction(asIScriptFunction* function, void* result, int typeId);
    bool RunFunction(asIScriptFunction* function, const SReturnType& returnType, void* result, int typeId);
    void CopyResult(asIScriptContext& context, void* result, const SReturnType& returnType);
    asIScriptContext* RequestContext();
    void ReturnContext(asIScriptContext* context);
    void OnMessage(const AngelScript::asSMessageInfo& message);
    void OnException(asIScriptContext* context);
    void OnLine(asIScriptContext* context);
    void OnSuspend(asIScriptContext* context);
    // Logs why the current run was aborted (the first reason only).
    void LogAbort(const char* reason);
    void EndOwnerRun();

    static asIScriptContext* RequestContextCallback(asIScriptEngine* engine, void* self);
    static void ReturnContextCallback(asIScriptEngine* engine, asIScriptContext* context, void* self);

    asIScriptEngine* m_engine = nullptr;
    asIScriptContext* m_context = nullptr;
    asIScriptModule* m_module = nullptr;
    AngelScript::CScriptBuilder* m_builder = nullptr;
    CScriptThreadRegistry* m_threads = nullptr;
    CScriptObjectCensus m_census; // the script classes of m_module
    Core::IMessageLog* m_log = nullptr;
    std::recursive_mutex m_logMutex;
    std::vector<std::string> m_usedNamespaces;
    std::span<const SScriptNamespace> m_namespaceTable;
    int m_handleTypeId = 0;
    int m_stringTypeId = 0;
    System::CRandomState m_random;
    bool m_machineAccess = false;
    std::string m_skinFolder;
    std::thread::id m_ownerThread;

    // The run bounds of the owner thread: the watchdog of the main context, the deadline of a build.
    std::chrono::milliseconds m_timeBudget = kDefaultTimeBudget;
    std::unique_ptr<CScriptWatchdog> m_watchdog;
    int m_runDepth = 0;
    bool m_timedOut = false;
    bool m_lateAbort = false; // a memory abort of the current run that its end may not have seen
    std::chrono::steady_clock::time_point m_runStart;
    CScriptShareMeter m_shareMeter;
    Core::ICommand* m_shareListener = nullptr;
    std::chrono::steady_clock::time_point m_buildDeadline;
    bool m_building = false;
    int m_lineCountdown = 0;
};

} // namespace Vesk::AngelScriptEngine
