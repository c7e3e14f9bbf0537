#include "ScriptTestSupport.h"

namespace Vesk::AngelScriptEngine::Test {

TEST_F(ScriptEngineTest, Smoke) { EXPECT_TRUE(EvaluateBool("1 + 2 == 3")); }

} // namespace Vesk::AngelScriptEngine::Test
