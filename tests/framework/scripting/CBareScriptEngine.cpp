/*
 * Builds script text into a module, runs a function of it and reports the outcome as a string. Run
 * wraps the code in its namespace and builds it, then goes through RunAgain to RunFunction, which
 * executes in a context of its own. m_module and m_namespace stay set between calls, so later
 * lookups need the namespace used for the build.
 */
#include "CBareScriptEngine.h"

#include <angelscript/scriptarray.h>
#include <angelscript/scriptstdstring.h>

#include "framework/scripting/ScriptMemory.h"

namespace Vesk::TestSupport {

namespace {

void Throw(const std::string& text)
{
    // SetException only marks the running context, and the script stops once this function has
    // returned. With no script running the call does nothing.
    if (asIScriptContext* context = asGetActiveContext())
        context->SetException(text.c_str());
}

// As every engine of the process: made after the library's counting memory functions are in place.
asIScriptEngine* NewEngine()
{
    Vesk::AngelScriptEngine::ScriptMemory::Install();
    return asCreateScriptEngine(ANGELSCRIPT_VERSION);
}

} // namespace

CBareScriptEngine::CBareScriptEngine() : m_engine(NewEngine())
{
    // The engine keeps this address for its messages, so the object must stay where it is.
    m_engine->SetMessageCallback(asFUNCTION(OnMessage), this, asCALL_CDECL);
    m_engine->SetEngineProperty(asEP_ALLOW_UNSAFE_REFERENCES, 1);
    m_engine->SetEngineProperty(asEP_PROPERTY_ACCESSOR_MODE, 2);
    RegisterStdString(m_engine);
    RegisterScriptArray(m_engine, true);
    // The declaration uses string, so that type has to be registered first.
    m_engine->RegisterGlobalFunction("void throw(const string &in)", asFUNCTION(Throw), asCALL_CDECL);
}

CBareScriptEngine::~CBareScriptEngine()
{
    m_engine->ShutDownAndRelease();
}

void CBareScriptEngine::OnMessage(const asSMessageInfo* message, void* self)
{
    auto& messages = static_cast<CBareScriptEngine*>(self)->m_messages;
    messages += std::string(message->section ? message->section : "") + "(" + std::to_string(message->row) +
                "): " + message->message + "\n";
}

std::string CBareScriptEngine::Run(const std::string& code)
{
    // Replaces the previous module of this name, so addresses obtained from GetGlobal before are
    // no longer valid.
    m_module = m_engine->GetModule("test", asGM_ALWAYS_CREATE);
    // The code inside one block for each part of the namespace, outermost first.
    std::string opening;
    std::string closing;
    // For "A::B" the first turn takes "A" and moves start to 3; the second finds no further
    // separator, takes the rest, "B", and leaves the loop.
    for (std::size_t start = 0; !m_namespace.empty();) {
        const std::size_t end = m_namespace.find("::", start);
        opening += "namespace " + m_namespace.substr(start, end - start) + " {\n";
        closing += "}\n";
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    // Each opening line moves the code down by one, so with "A::B" its first line is row 3 in
    // messages.
    const std::string text = opening + code + "\n" + closing;
    if (m_module->AddScriptSection("test", text.c_str(), text.size()) < 0 || m_module->Build() < 0)
        return "build failed";
    return RunAgain();
}

std::string CBareScriptEngine::RunAgain()
{
    return RunFunction("void main()");
}

std::string CBareScriptEngine::RunFunction(const char* declaration)
{
    if (!m_module)
        return "no function";
    m_module->SetDefaultNamespace(m_namespace.c_str());
    asIScriptFunction* function = m_module->GetFunctionByDecl(declaration);
    if (!function)
        return "no function";
    asIScriptContext* context = m_engine->CreateContext();
    context->Prepare(function);
    const int state = context->Execute();
    std::string result;
    // The exception text belongs to the context and is copied before Release.
    if (state == asEXECUTION_EXCEPTION)
        result = context->GetExceptionString();
    else if (state != asEXECUTION_FINISHED)
        result = "not finished";
    context->Release();
    return result;
}

void* CBareScriptEngine::GetGlobal(const char* name)
{
    if (!m_module)
        return nullptr;
    m_module->SetDefaultNamespace(m_namespace.c_str());
    const int index = m_module->GetGlobalVarIndexByName(name);
    // The negative result for an unknown name is sorted out before the cast to unsigned.
    return index < 0 ? nullptr : m_module->GetAddressOfGlobalVar(static_cast<asUINT>(index));
}

} // namespace Vesk::TestSupport
