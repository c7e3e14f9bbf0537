#pragma once
// The engine under test with proxies published as script globals, all in one pool the fixture
// holds. The proxies go dead before the engine is reset (they may hold script functions), and the
// pool goes last.
#include "ScriptTestSupport.h"

#include "framework/scripting/CASProxyPool.h"

#include <utility>

namespace Vesk::AngelScriptEngine::Test {

class ProxyScriptTest : public ScriptEngineTest {
protected:
    void SetUp() override
    {
        ScriptEngineTest::SetUp();
        m_pool = new AppEngineAngelScript::CASProxyPool(4);
    }
    void TearDown() override
    {
        m_pool->InvalidateAll();
        m_engine.Reset();
        m_pool->Release();
    }

    asIScriptEngine& ScriptEngine() { return *m_engine.GetScriptEngine(); }

    // Constructs a proxy (pool first, then args) in a block of the pool and registers it as the
    // global of declaration; null when the registration fails.
    template <class Proxy, class... Args>
    Proxy* Publish(const char* declaration, Args&&... args)
    {
        auto* proxy = new (m_pool->NewBlock(sizeof(Proxy))) Proxy(*m_pool, std::forward<Args>(args)...);
        return ScriptEngine().RegisterGlobalProperty(declaration, proxy) >= 0 ? proxy : nullptr;
    }

    // Builds the module from the helper code.
    [[nodiscard]] bool BuildHelpers(const char* code)
    {
        return m_engine.AddScriptSection("helpers", code, nullptr, 0) && m_engine.BuildModule(nullptr);
    }

    AppEngineAngelScript::CASProxyPool* m_pool = nullptr;
};

} // namespace Vesk::AngelScriptEngine::Test
