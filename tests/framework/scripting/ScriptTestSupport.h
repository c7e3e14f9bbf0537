/*
 * Gives tests a fixture whose engine writes to an in-memory log. SetUp initializes the engine, and
 * the helpers then compile a piece of code, own the resulting script for one run and report a
 * failed compile or run as false.
 */
#pragma once
// The engine under test with a log that keeps every message, and helpers that run script code.
#include "framework/core/core/IMessageLog.h"
#include "framework/scripting/CASEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Vesk::AngelScriptEngine::Test {

class CRecordingLog : public Core::IMessageLog {
public:
    struct SEntry {
        int32_t type;
        std::string text;
    };
    // A null text is kept as an empty string; a level other than zero fails the test, but the
    // entry is still stored.
    void Log(int32_t type, const char* text, uint32_t level) override
    {
        EXPECT_EQ(level, 0u);
        m_entries.push_back({type, text ? text : ""});
    }
    bool HasTextStartingWith(const std::string& prefix) const
    {
        // Searching backwards from position 0 can match only at the start of the text.
        for (const SEntry& entry : m_entries)
            if (entry.text.rfind(prefix, 0) == 0)
                return true;
        return false;
    }
    std::string AllText() const
    {
        std::string all;
        for (const SEntry& entry : m_entries)
            all += entry.text + "\n";
        return all;
    }
    std::vector<SEntry> m_entries;
};

class ScriptEngineTest : public ::testing::Test {
protected:
    void SetUp() override { InitEngine(false); }

    void InitEngine(bool machineAccess)
    {
        // Set before Init so that messages from initialization are recorded too.
        m_engine.SetMessageLog(&m_log);
        ASSERT_TRUE(m_engine.Init(nullptr, true, false, machineAccess));
    }

    // Runs the code as a void local function; true when it finished.
    bool Run(const std::string& code)
    {
        std::unique_ptr<IASScript> script(m_engine.CompileLocalScript(code.c_str(), nullptr, nullptr, 0));
        return script && script->Run(nullptr);
    }

    // Evaluates an expression of the type named by declaration into value.
    template <class T>
    bool Evaluate(const std::string& code, const char* declaration, T& value)
    {
        // T must match the type that declaration names, because RunWithResult gets only a bare
        // pointer to value and the type id.
        int const typeId = m_engine.GetScriptEngine()->GetTypeIdByDecl(declaration);
        std::unique_ptr<IASScript> script(m_engine.CompileExpression(code.c_str(), typeId, nullptr));
        return script && script->RunWithResult(&value, typeId, nullptr);
    }

    bool EvaluateBool(const std::string& code)
    {
        bool value = false;
        // False can also mean that the code did not compile or finish, so only a true result is
        // conclusive.
        return Evaluate("return " + code + ";", "bool", value) && value;
    }

    std::string EvaluateString(const std::string& code)
    {
        std::string value;
        EXPECT_TRUE(Evaluate("return " + code + ";", "string", value)) << code << "\n" << m_log.AllText();
        return value;
    }

    // Declared before m_engine so that it is destroyed after it, since the engine is given a
    // pointer to this log.
    CRecordingLog m_log;
    CASEngine m_engine;
};

} // namespace Vesk::AngelScriptEngine::Test
