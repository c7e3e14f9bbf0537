/*
 * Checks that the registered factories for float, double and char make zero values under their own
 * identifier and refuse another one.
 */
#include "framework/scripting/ScriptValueClasses.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Vesk::AngelScriptEngine {
namespace {

template <class T>
void ExpectZeroValueFactory(const char* id)
{
    SCOPED_TRACE(id);
    auto* value = static_cast<T*>(Runtime::CreateObject(id, id));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*value, T{});
    EXPECT_EQ(Runtime::CreateObject(id, "{00000000-0000-0000-0000-000000000000}"), nullptr);
    auto& factory = Runtime::TObjectFactory<T, T>::GetInstance();
    // A refused Destroy must leave the value alive, because the next line destroys the same
    // pointer under the right identifier. That second call is also what frees it.
    EXPECT_FALSE(factory.Destroy("{00000000-0000-0000-0000-000000000000}", value));
    EXPECT_TRUE(factory.Destroy(id, value));
}

// The drawing interface's unit registers the value factories at program start.
TEST(ScriptValueClassesTest, FactoriesMakeZeroValuesUnderTheirOwnIdentifiers)
{
    ExpectZeroValueFactory<float>("{D7393EC0-18C1-4733-B0B0-26C5E5CBFBE9}");
    ExpectZeroValueFactory<double>("{78341601-E4A6-4c98-88F4-79B2619C9AE1}");
    ExpectZeroValueFactory<char>("{48317915-FFB3-43b3-BE98-21A9441D79C3}");
}

} // namespace
} // namespace Vesk::AngelScriptEngine
