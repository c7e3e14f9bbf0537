// The formulas kept between the factory's passes: taken by exact text, each kept one once.
#include "framework/appengine/model/CPreParsedFormulas.h"

#include <gtest/gtest.h>

#include "framework/math/CFormulaParser.h"

namespace Vesk::AppEngine {
namespace {

std::unique_ptr<CPreParsedFormulas::Formula> Parse(const char* text)
{
    return std::unique_ptr<CPreParsedFormulas::Formula>(Math::CFormulaParser().ParseParametrizedConstant(text));
}

TEST(CPreParsedFormulasTest, EachKeptFormulaIsTakenOnceByItsExactText)
{
    CPreParsedFormulas kept;
    auto first = Parse("a+1");
    auto* firstAddress = first.get();
    kept.Keep("a+1", std::move(first));
    kept.Keep("a+1", Parse("a+1")); // two elements with one formula
    kept.Keep("a+1 ", nullptr);     // an invalid parse is not kept
    kept.Keep(nullptr, Parse("b"));

    EXPECT_EQ(kept.Take("a+1 "), nullptr);
    EXPECT_EQ(kept.Take("A+1"), nullptr);
    EXPECT_EQ(kept.Take(nullptr), nullptr);
    auto taken = kept.Take("a+1");
    auto second = kept.Take("a+1");
    ASSERT_NE(taken, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(taken.get() == firstAddress || second.get() == firstAddress);
    EXPECT_EQ(kept.Take("a+1"), nullptr);
    EXPECT_TRUE(kept.IsEmpty());
}

} // namespace
} // namespace Vesk::AppEngine
