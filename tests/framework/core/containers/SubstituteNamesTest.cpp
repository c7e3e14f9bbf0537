// The dollar rule: pairs of delimiters, values never scanned again, unknown names and lone
// delimiters left alone.
#include "framework/core/containers/SubstituteNames.h"
#include "framework/core/containers/CNamedAttributes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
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

namespace {

void ExpectSameEntries(const Containers::CNamedAttributes& made, const Containers::CNamedAttributes& expected)
{
    ASSERT_EQ(made.GetCount(), expected.GetCount());
    for (std::size_t i = 0; i < made.GetEntries().size(); ++i) {
        EXPECT_STREQ(made.GetEntries()[i].first, expected.GetEntries()[i].first);
        EXPECT_STREQ(made.GetEntries()[i].second, expected.GetEntries()[i].second) << made.GetEntries()[i].first;
    }
}

// What the summary of the set's values says, read from them.
void ExpectSummary(const Containers::SValuesSummary& summary, const Containers::CNamedAttributes& set)
{
    std::size_t bytes = 0;
    bool holdDelimiter = false;
    for (const auto& entry : set.GetEntries()) {
        bytes += entry.second != nullptr ? std::strlen(entry.second) : 0;
        holdDelimiter = holdDelimiter || (entry.second != nullptr && std::strchr(entry.second, '$') != nullptr);
    }
    EXPECT_EQ(summary.bytes, bytes);
    EXPECT_EQ(summary.holdDelimiter, holdDelimiter);
}

} // namespace

// A substituted copy, and one made along a plan of the set, give what a copy substituted in place
// gives (values, order, the verdict and the length produced), through the interface and on the
// set itself, for values without delimiters, null values, unknown names, names that begin others,
// pairs sharing a delimiter, values that are one name alone and results past the cap; along a
// plan, a set nothing changes in stays empty, and the plan tells the length of the result's values
// and whether one holds a delimiter.
TEST(SubstituteNames, ASubstitutedCopyIsACopySubstitutedInPlace)
{
    Containers::CNamedAttributes names;
    names.SetValue("W", "100");
    names.SetValue("WW", "wide");
    names.SetValue("H", std::string(Containers::kMaxSubstitutedLength / 2, 'h').c_str());
    names.SetValue("D", "a$b");
    names.SetValue("E", "");
    names.SetValue("B", std::string(Containers::kMaxSubstitutedLength + 1, 'b').c_str());
    const std::string pastTheStack = std::string(2000, 'l') + "$W$";
    const std::vector<std::vector<std::pair<const char*, const char*>>> sets = {
        {},
        {{"plain", "1"}, {"none", nullptr}},
        {{"x", "$W$+4"}, {"plain", "7"}, {"unknown", "$Q$"}, {"y", "[$W$$W$]"}, {"none", nullptr}},
        {{"a", "$H$"}, {"b", "$H$$H$!"}},
        {{"lone", "$W"}, {"unknown", "a$Q$b$"}, {"none", nullptr}},
        {{"p", "$WW$-$W$"}, {"q", "$W$WW$"}, {"r", "$Q$W$"}, {"s", "$$W$$"}, {"t", pastTheStack.c_str()}},
        {{"x", "$W$"}, {"plain", "7"}},
        {{"d", "[$D$]"}, {"plain", "7"}},
        // Values that are one name alone, or nearly.
        {{"d", "$D$"}, {"e", "$E$"}, {"empty", "$$"}, {"more", "$W$$"}, {"after", "$W$x"}, {"unknown", "$Q$"}},
        {{"w", "$W$"}, {"big", "$B$"}},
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
        const Containers::CSubstitutionPlan plan(from, '$');
        Containers::CNamedAttributes planned;
        std::size_t plannedProduced = 7;
        Containers::SValuesSummary plannedSummary{7, false};
        const auto plannedResult = plan.Apply(names, from, planned, &plannedProduced, &plannedSummary);
        EXPECT_EQ(plannedResult, inPlaceResult) << set.size();
        EXPECT_EQ(plannedProduced, inPlaceProduced) << set.size();
        ExpectSummary(plan.GetSummary(), from);
        if (copyResult == Containers::ESubstitution::kTooLong)
            continue;
        ExpectSummary(plannedSummary, inPlace);
        ExpectSameEntries(copy, inPlace);
        if (plannedResult == Containers::ESubstitution::kUnchanged)
            EXPECT_EQ(planned.GetCount(), 0) << set.size();
        else
            ExpectSameEntries(planned, inPlace);
    }
}

// A substituted copy refers to its source's names and to the values no substitution changed; what
// is then set or removed on the copy (a shorter value over a referred one, a longer one, a null)
// leaves the source as it was, with the copy over a room on the stack or not.
TEST(SubstituteNames, ASubstitutedCopyRefersToUnchangedTextsAndNeverWritesThem)
{
    Containers::CNamedAttributes names;
    names.SetValue("W", "100");
    Containers::CNamedAttributes from;
    from.SetValue("x", "$W$+4");
    from.SetValue("plain", "seven");
    from.SetValue("none", nullptr);
    from.SetValue("other", "$Q$");
    for (const bool inRoom : {false, true}) {
        SCOPED_TRACE(inRoom);
        Containers::CNamedAttributes::CElementRoom room;
        auto copy =
            inRoom ? std::make_unique<Containers::CNamedAttributes>(room) : std::make_unique<Containers::CNamedAttributes>();
        ASSERT_EQ(Containers::SubstituteAttributeNamesInto(names, from, *copy, '$'), Containers::ESubstitution::kReplaced);
        const auto& made = copy->GetEntries();
        ASSERT_EQ(made.size(), 4u);
        for (std::size_t i = 0; i < made.size(); ++i)
            EXPECT_EQ(made[i].first, from.GetEntries()[i].first) << i;
        EXPECT_STREQ(copy->GetValue("x"), "100+4");
        EXPECT_NE(copy->GetValue("x"), from.GetValue("x"));
        EXPECT_EQ(copy->GetValue("plain"), from.GetValue("plain"));
        EXPECT_EQ(copy->GetValue("other"), from.GetValue("other"));

        copy->SetValue("plain", "six");
        copy->SetValue("other", "a value longer than the one before");
        copy->SetValue("none", "set");
        copy->SetValue("added", "new");
        copy->RemoveValue("x");
        EXPECT_STREQ(copy->GetValue("plain"), "six");
        EXPECT_STREQ(copy->GetValue("other"), "a value longer than the one before");
        EXPECT_STREQ(from.GetValue("plain"), "seven");
        EXPECT_STREQ(from.GetValue("other"), "$Q$");
        EXPECT_EQ(from.GetValue("none"), nullptr);
        EXPECT_STREQ(from.GetValue("x"), "$W$+4");
        const Containers::CNamedAttributes own(*copy);
        EXPECT_NE(own.GetValue("none"), copy->GetValue("none"));
        EXPECT_STREQ(own.GetValue("none"), "set");
    }
}
