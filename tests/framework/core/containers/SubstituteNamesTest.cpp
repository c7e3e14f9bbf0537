// The dollar rule: pairs of delimiters, values never scanned again, unknown names and lone
// delimiters left alone.
#include "framework/core/containers/SubstituteNames.h"
#include "framework/core/containers/CNamedAttributes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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
        EXPECT_EQ(Containers::SubstituteNames(names, text, '$'),
                  c.replaced ? Containers::ESubstitution::kReplaced : Containers::ESubstitution::kUnchanged)
            << c.text;
        EXPECT_STREQ(text.GetString(), c.expected) << c.text;
    }
}

// A value that doubles at every step stops at the cap: the substitution that would pass it is
// refused and leaves the text as it was, for a single value and for a set of attributes alike.
TEST(SubstituteNames, ResultsPastTheCapAreRefused)
{
    Containers::CNamedAttributes names;
    const std::string half(Containers::kMaxSubstitutedLength / 2, 'x');
    names.SetValue("H", half.c_str());
    Core::CCharString fits("$H$$H$");
    EXPECT_EQ(Containers::SubstituteNames(names, fits, '$'), Containers::ESubstitution::kReplaced);
    EXPECT_EQ(static_cast<std::size_t>(fits.GetLength()), Containers::kMaxSubstitutedLength);
    Core::CCharString over("$H$$H$!");
    EXPECT_EQ(Containers::SubstituteNames(names, over, '$'), Containers::ESubstitution::kTooLong);
    EXPECT_STREQ(over.GetString(), "$H$$H$!");

    Containers::CNamedAttributes attributes;
    attributes.SetValue("a", "$H$");
    attributes.SetValue("b", "$H$$H$$H$");
    std::size_t produced = 1;
    EXPECT_EQ(Containers::SubstituteAttributeNames(names, attributes, '$', &produced), Containers::ESubstitution::kTooLong);
    EXPECT_STREQ(attributes.GetValue("a"), "$H$") << "nothing is stored when one value is too long";
    EXPECT_EQ(produced, 0u);
    attributes.RemoveValue("b");
    EXPECT_EQ(Containers::SubstituteAttributeNames(names, attributes, '$', &produced), Containers::ESubstitution::kReplaced);
    EXPECT_EQ(produced, half.size());
}

// A substituted copy gives what a copy substituted in place gives (values, order, the verdict and
// the length produced), through the interface and on the set itself, for values without
// delimiters, null values, unknown names and a result past the cap.
TEST(SubstituteNames, ASubstitutedCopyIsACopySubstitutedInPlace)
{
    Containers::CNamedAttributes names;
    names.SetValue("W", "100");
    names.SetValue("H", std::string(Containers::kMaxSubstitutedLength / 2, 'h').c_str());
    const std::vector<std::vector<std::pair<const char*, const char*>>> sets = {
        {},
        {{"plain", "1"}, {"none", nullptr}},
        {{"x", "$W$+4"}, {"plain", "7"}, {"unknown", "$Q$"}, {"y", "[$W$$W$]"}, {"none", nullptr}},
        {{"a", "$H$"}, {"b", "$H$$H$!"}},
    };
    for (const auto& set : sets) {
        Containers::CNamedAttributes from;
        for (const auto& [name, value] : set)
            from.SetValue(name, value);
        Containers::CNamedAttributes inPlace(from);
        std::size_t inPlaceProduced = 7;
        const auto inPlaceResult = Containers::SubstituteAttributeNames(names, inPlace, '$', &inPlaceProduced);
        Containers::CNamedAttributes copy;
        std::size_t copyProduced = 7;
        const auto copyResult = Containers::SubstituteAttributeNamesInto(names, from, copy, '$', &copyProduced);
        EXPECT_EQ(copyResult, inPlaceResult) << set.size();
        EXPECT_EQ(copyProduced, inPlaceProduced) << set.size();
        if (copyResult == Containers::ESubstitution::kTooLong)
            continue;
        ASSERT_EQ(copy.GetCount(), inPlace.GetCount());
        for (std::size_t i = 0; i < copy.GetEntries().size(); ++i) {
            const auto& made = copy.GetEntries()[i];
            const auto& expected = inPlace.GetEntries()[i];
            EXPECT_STREQ(made.first, expected.first);
            EXPECT_STREQ(made.second, expected.second) << made.first;
        }
    }
}
