#pragma once
// A script engine with nothing but the standard string and array types, configured like the
// product's engine (unsafe references allowed, property accessors of registered get_/set_
// functions) and throw(text) to raise an exception, for tests of script interfaces. Scripts are built as one module and their
// "void main()" is run. Test thread.
#include <angelscript.h>

#include <string>

namespace Vesk::TestSupport {

using namespace AngelScript;

class CBareScriptEngine {
public:
    CBareScriptEngine();
    ~CBareScriptEngine();
    CBareScriptEngine(const CBareScriptEngine&) = delete;
    CBareScriptEngine& operator=(const CBareScriptEngine&) = delete;

    asIScriptEngine& Get() { return *m_engine; }
    // The namespace the code of Run is written in ("A::B"; "" the global one).
    void SetNamespace(const std::string& name) { m_namespace = name; }
    // Builds the code as the module and runs its main(): "" when it finished, the exception text
    // when it raised one, "build failed" when it did not compile (the reasons are in GetMessages).
    std::string Run(const std::string& code);
    // Runs main() of the module built last.
    std::string RunAgain();
    // Runs another function of the module built last, as Run does main().
    std::string RunFunction(const char* declaration);
    // The address of a global variable of the module built last, or null.
    void* GetGlobal(const char* name);
    // Every compiler and engine message so far, one a line.
    const std::string& GetMessages() const { return m_messages; }

private:
    static void OnMessage(const asSMessageInfo* message, void* self);

    asIScriptEngine* m_engine = nullptr;
    asIScriptModule* m_module = nullptr;
    std::string m_messages;
    std::string m_namespace;
};

} // namespace Vesk::TestSupport
