// The dollar rule: pairs of delimiters, values never scanned again, unknown names and lone
// delimiters left alone.
#include "framework/core/containers/SubstituteNames.h"
#include "framework/core/containers/CNamedAttributes.h"

#include <gtest/gtest.h>

using namespace Vesk;

TEST(SubstituteNames, PairsOfDollarsAreReplacedOnce)
{
    Containers::CNamedAttributes names;
    names.SetValue("W", "100");
    names.SetValue("H", "50");
    names.SetValue("E", "");
    names.SetValue("X", "$W$");
    struct Case {
        const char* text;
        const char* expected;
        bool replaced;
    };
    const Case cases[] = {
        {"$W$px", "100px", true},       {"$W$$H$", "10050", true},
        {"$W$H$", "10050", true}, // the closing dollar of W opens the pair of H
        {"$W$Y$", "100Y$", true}, // Y is no name: its dollars stay
        {"a$Y$b$W$", "a$Y$b100", true}, {"$", "$", false},
        {"a $ b", "a $ b", false},      {"$Y$", "$Y$", false},
        {"$X$", "$W$", true}, // a value is not scanned again
        {"[$E$]", "[]", true},          {"no dollars", "no dollars", false},
    };
    for (const Case& c : cases) {
        Core::CCharString text(c.text);
        EXPECT_EQ(Containers::SubstituteNames(names, text, '$'), c.replaced) << c.text;
        EXPECT_STREQ(text.GetString(), c.expected) << c.text;
    }
}
