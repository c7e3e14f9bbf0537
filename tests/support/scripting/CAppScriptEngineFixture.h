#pragma once
// A skin's application script engine over a fake model dictionary, with a log that keeps every
// message: load the dictionary (types, objects), add script sections, build, and run or evaluate
// script code. Used by the tests of the engine and of the proxy kinds.
#include "framework/core/core/IMessageLog.h"
#include "framework/scripting/CASAppScriptEngine.h"
#include "tests/support/scripting/CFakeModelDictionary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vesk::TestSupport {

class CScriptMessageLog : public Core::IMessageLog {
public:
    void Log(int32_t type, const char* text, uint32_t) override { m_entries.push_back({type, text ? text : ""}); }
    bool Contains(const std::string& part) const
    {
        for (const auto& entry : m_entries)
            if (entry.text.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::string AllText() const
    {
        std::string all;
        for (const auto& entry : m_entries)
            all += std::to_string(entry.type) + ": " + entry.text + "\n";
        return all;
    }
    struct SEntry {
        int32_t type;
        std::string text;
    };
    std::vector<SEntry> m_entries;
};

class CAppScriptEngineFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_engine.SetUp(m_options)) << m_log.AllText(); }

    // Registers the types of the dictionary and creates its script objects.
    void LoadObjects()
    {
        ASSERT_TRUE(m_engine.RegisterObjectTypes(m_objects, &m_log));
        ASSERT_TRUE(m_engine.CreateScriptObjects(m_objects, &m_log));
    }
    // LoadObjects, then the code as a section, then Build.
    bool LoadAndBuild(const std::string& code = "")
    {
        LoadObjects();
        if (!code.empty() && !m_engine.AddScriptSection("test", code.c_str(), &m_log, 0))
            return false;
        return m_engine.Build(&m_log);
    }

    bool Run(const std::string& code)
    {
        std::unique_ptr<AngelScriptEngine::IASScript> script(
            m_engine.GetEngine().CompileLocalScript(code.c_str(), &m_log, "run", 0));
        return script && script->Run(&m_log);
    }
    // True when the code compiles as a local function.
    bool Compiles(const std::string& code)
    {
        std::unique_ptr<AngelScriptEngine::IASScript> script(
            m_engine.GetEngine().CompileLocalScript(code.c_str(), &m_log, "compile", 0));
        return script != nullptr;
    }
    template <class T>
    bool Evaluate(const std::string& expression, const char* declaration, T& value)
    {
        AngelScriptEngine::CASEngine& engine = m_engine.GetEngine();
        const int typeId = engine.GetScriptEngine()->GetTypeIdByDecl(declaration);
        std::unique_ptr<AngelScriptEngine::IASScript> script(
            engine.CompileExpression(("return " + expression + ";").c_str(), typeId, &m_log));
        return script && script->RunWithResult(&value, typeId, &m_log);
    }
    double EvaluateDouble(const std::string& expression)
    {
        double value = -12345.0;
        EXPECT_TRUE(Evaluate(expression, "double", value)) << expression << "\n" << m_log.AllText();
        return value;
    }
    bool EvaluateBool(const std::string& expression)
    {
        bool value = false;
        EXPECT_TRUE(Evaluate(expression, "bool", value)) << expression << "\n" << m_log.AllText();
        return value;
    }
    std::string EvaluateString(const std::string& expression)
    {
        std::string value;
        EXPECT_TRUE(Evaluate(expression, "string", value)) << expression << "\n" << m_log.AllText();
        return value;
    }
    // The declaration of the type of the global name; empty when there is none.
    std::string GlobalType(const std::string& name)
    {
        AngelScript::asIScriptEngine* engine = m_engine.GetEngine().GetScriptEngine();
        for (AngelScript::asUINT i = 0; i < engine->GetGlobalPropertyCount(); ++i) {
            const char* globalName = nullptr;
            int typeId = 0;
            engine->GetGlobalPropertyByIndex(i, &globalName, nullptr, &typeId);
            if (globalName && name == globalName)
                return engine->GetTypeDeclaration(typeId, true);
        }
        return "";
    }

    AppEngine::SAppScriptEngineOptions m_options;
    CScriptMessageLog m_log;
    CFakeModelDictionary m_objects;
    AppEngineAngelScript::CASAppScriptEngine m_engine{&m_log};
};

} // namespace Vesk::TestSupport
