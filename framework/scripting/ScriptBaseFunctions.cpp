// The base script functions of every engine: print, rand, system, and compiling and running code
// at run time (exec, eval, compile, compileEval with the type bytecode).
#include "framework/core/core/CCharString.h"
#include "framework/core/core/IMessageLog.h"
#include "framework/core/core/OwnedPtr.h"
#include "framework/core/core/RefCountItem.h"
#include "framework/core/system/ExternalPrograms.h"
#include "framework/scripting/CASEngine.h"
#include "framework/scripting/ScriptAccess.h"
#include "framework/scripting/ScriptAddOns.h"
#include "framework/scripting/ScriptRegistration.h"

#include <angelscript/scriptany.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace Vesk::AngelScriptEngine {
namespace {

using BytecodeItem = Core::RefCountItem<IASScript&, Core::OwnedPtr<IASScript>>;

// The engine wrapper of the calling script, when it runs on the engine's owner thread (running
// code goes through the owner's main context, which a script thread must not touch).
CASEngine* CallingEngine()
{
    asIScriptContext* context = AngelScript::asGetActiveContext();
    CASEngine* engine = context ? CASEngine::FromScriptEngine(context->GetEngine()) : nullptr;
    if (engine && !engine->IsOwnerThread()) {
        context->SetException("Cannot run scripts of the engine from a script thread");
        return nullptr;
    }
    return engine;
}

void Print(const std::string& text)
{
    asIScriptContext* context = AngelScript::asGetActiveContext();
    CASEngine* engine = context ? CASEngine::FromScriptEngine(context->GetEngine()) : nullptr;
    if (engine)
        engine->Print(text);
    else
        std::fwrite(text.data(), 1, text.size(), stdout);
}

double Random(double min, double max)
{
    CASEngine* engine = CallingEngine();
    return engine ? engine->Random(min, max) : min;
}

int RunShell(const std::string& command)
{
    if (!CheckFileAccess())
        return -1;
    return std::system(command.empty() ? nullptr : command.c_str());
}

// An empty command runs nothing and gives -1.
int RunShellWithOutput(const std::string& command, std::string& out)
{
    if (!CheckFileAccess() || command.empty())
        return -1;
    Core::CCharString output;
    int const status = System::RunCommand(command.c_str(), &output);
    out.append(output.GetString(), static_cast<std::size_t>(output.GetLength()));
    return status;
}

bool Exec(const std::string& code)
{
    CASEngine* engine = CallingEngine();
    return engine && engine->ExecuteCode(code);
}

bool ExecBytecode(BytecodeItem& item)
{
    CASEngine* engine = CallingEngine();
    return engine && item.Get().Run(nullptr);
}

BytecodeItem* Compile(const std::string& code)
{
    CASEngine* engine = CallingEngine();
    IASScript* script = engine ? engine->CompileLocalScript(code.c_str(), nullptr, nullptr, 0) : nullptr;
    return script ? new BytecodeItem(script) : nullptr;
}

AngelScript::CScriptAny* Eval(const std::string& code)
{
    CASEngine* engine = CallingEngine();
    return engine ? static_cast<AngelScript::CScriptAny*>(engine->EvaluateCode(code)) : nullptr;
}

AngelScript::CScriptAny* EvalBytecode(BytecodeItem& item)
{
    CASEngine* engine = CallingEngine();
    AngelScript::CScriptAny* value = nullptr;
    if (!engine || !item.Get().RunWithResult(&value, engine->GetHandleTypeId(), nullptr))
        return nullptr;
    return value;
}

BytecodeItem* CompileEval(const std::string& code)
{
    CASEngine* engine = CallingEngine();
    IASScript* script = engine ? engine->CompileEvaluation(code, nullptr) : nullptr;
    return script ? new BytecodeItem(script) : nullptr;
}

void BytecodeAddRef(BytecodeItem* item)
{
    item->AddRef();
}
void BytecodeRelease(BytecodeItem* item)
{
    item->Release();
}

// eval and compileEval of code without "return": "return any(" + code without its final ';' + ");".
std::string RewriteEvaluation(const std::string& code)
{
    if (code.find("return") != std::string::npos)
        return code;
    std::string body = code;
    if (!body.empty() && body.back() == ';')
        body.pop_back();
    return "return any(" + body + ");";
}

} // namespace

void CASEngine::Print(const std::string& text)
{
    std::lock_guard lock(m_logMutex);
    if (m_log)
        m_log->Log(2, text.c_str(), 0);
    else
        std::fwrite(text.data(), 1, text.size(), stdout);
}

double CASEngine::Random(double min, double max)
{
    return System::RandomDouble(m_random, min, max);
}

bool CASEngine::ExecuteCode(const std::string& code)
{
    if (!StartModule())
        return false;
    asIScriptFunction* function = CompileFunction(code.c_str(), 0, nullptr, 0);
    if (!function)
        return false;
    bool const finished = RunFunction(function, nullptr, 0);
    function->Release();
    return finished;
}

void* CASEngine::EvaluateCode(const std::string& code)
{
    if (!StartModule())
        return nullptr;
    asIScriptFunction* function = CompileFunction(RewriteEvaluation(code).c_str(), m_handleTypeId, nullptr, 0);
    if (!function)
        return nullptr;
    void* value = nullptr;
    if (!RunFunction(function, &value, m_handleTypeId))
        value = nullptr;
    function->Release();
    return value;
}

CASEngine::CASScript* CASEngine::CompileEvaluation(const std::string& code, Core::IMessageLog* log)
{
    return CompileExpression(RewriteEvaluation(code).c_str(), m_handleTypeId, log);
}

bool RegisterScriptBaseFunctions(asIScriptEngine& engine)
{
    using namespace AngelScript;
    VESK_AS_GLOBAL(engine, "void print(const string &in)", Print);
    VESK_AS_GLOBAL(engine, "double rand(double min=0,double max=1)", Random);
    VESK_AS_GLOBAL(engine, "int system(const string &in)", RunShell);
    VESK_AS_GLOBAL(engine, "int system(const string &in,string& out)", RunShellWithOutput);
    engine.RegisterObjectType("bytecode", 0, asOBJ_REF);
    VESK_AS_BEHAVIOUR(engine, "bytecode", asBEHAVE_ADDREF, "void f()", BytecodeAddRef);
    VESK_AS_BEHAVIOUR(engine, "bytecode", asBEHAVE_RELEASE, "void f()", BytecodeRelease);
    VESK_AS_GLOBAL(engine, "bool exec(const string &in)", Exec);
    VESK_AS_GLOBAL(engine, "bool exec(const bytecode &in)", ExecBytecode);
    VESK_AS_GLOBAL(engine, "bytecode@ compile(const string &in)", Compile);
    VESK_AS_GLOBAL(engine, "any@ eval(const string &in)", Eval);
    VESK_AS_GLOBAL(engine, "any@ eval(const bytecode &in)", EvalBytecode);
    return VESK_AS_GLOBAL(engine, "bytecode@ compileEval(const string &in)", CompileEval) >= 0;
}

} // namespace Vesk::AngelScriptEngine
