#include "framework/appengine/model/CSkinModelExposure.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Vesk::AppEngine {
namespace {

struct SContainsCase {
    const char* rule;
    bool includeParents;
    const char* identifier;
    bool contained;
};

class CSkinModelExposureContainsTest : public ::testing::TestWithParam<SContainsCase> {};

TEST_P(CSkinModelExposureContainsTest, Contains)
{
    const SContainsCase& c = GetParam();
    CSkinModelExposure set(c.includeParents);
    set.Add(c.rule);
    EXPECT_EQ(set.Contains(c.identifier), c.contained) << c.rule << " / " << c.identifier;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CSkinModelExposureContainsTest,
    ::testing::Values(
        SContainsCase{"a.b.c", true, "a", true}, SContainsCase{"a.b.c", true, "a.b", true},
        SContainsCase{"a.b.c", true, "a.b.c", true}, SContainsCase{"a.b.c", true, "a.b.d", false},
        SContainsCase{"a.b.c", false, "a.b", false}, SContainsCase{"a.b.c", false, "a.b.c", true},
        SContainsCase{"voices[*].gain", true, "voices[12].gain", true}, SContainsCase{"voices[*].gain", true, "voices[3]", true},
        SContainsCase{"voices[*].gain", true, "voices", true}, SContainsCase{"voices[*].gain", false, "voices", false},
        SContainsCase{"voices[*].gain", false, "voices[12].gain", true},
        SContainsCase{"voices[*].gain", false, "voices[12].pan", false},
        // A "[" without its "]" leaves the rest as it is.
        SContainsCase{"voices[", false, "voices[", true}, SContainsCase{"*.value_changed", false, "gain.value_changed", true},
        SContainsCase{"*.value_changed", false, "Gain.Value_Changed", false},
        SContainsCase{"gain.?nit", false, "gain.unit", true}, SContainsCase{"gain.?nit", false, "gain.units", false},
        SContainsCase{"Gain", false, "gain", false}, SContainsCase{"", true, "", false},
        // An empty piece between two separators still counts as a piece.
        SContainsCase{"a..b", true, "a.", true}));

// Rules given again, or given after they came in as the parent of another, bring every parent of
// each: the set is the same whatever the order and the repeats.
TEST(CSkinModelExposureTest, RulesGivenAgainOrAfterTheirChildrenKeepEveryParent)
{
    const std::vector<std::vector<const char*>> orders = {
        {"a.b", "x[*].y.z", "a.b.c.d", "x[*].y"},
        {"a.b.c.d", "a.b", "x[*].y", "x[*].y.z", "a.b.c.d"},
        {"x[*].y.z", "x[*].y.z", "a.b.c.d", "a.b", "a.b"},
        {"x[]", "x[*].y", "x[*].y.z", "a", "a.b.c.d", "a.b"},
    };
    const std::vector<std::pair<const char*, bool>> probes = {
        {"a", true},    {"a.b", true},    {"a.b.c", true},    {"a.b.c.d", true}, {"a.b.c.e", false},   {"x", true},
        {"x[4]", true}, {"x[4].y", true}, {"x[4].y.z", true}, {"x[4].z", false}, {"a.b.c.d.e", false}, {"y", false},
    };
    for (const std::vector<const char*>& order : orders) {
        CSkinModelExposure set(true);
        for (const char* rule : order)
            set.Add(rule);
        for (const auto& [identifier, contained] : probes)
            EXPECT_EQ(set.Contains(identifier), contained) << identifier << " after " << order.size() << " rules";
    }
}

TEST(CSkinModelExposureTest, AnEmptySetContainsNothingAndEmptyRulesAreIgnored)
{
    CSkinModelExposure set(true);
    set.Add("");
    set.Add(nullptr);
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_FALSE(set.Contains(""));
    EXPECT_FALSE(set.Contains("gain"));
    EXPECT_FALSE(set.Contains(nullptr));
}

TEST(CSkinModelExposureTest, CopyToReRootsRulesUnderTheFromPrefix)
{
    CSkinModelExposure source(false);
    source.Add("voices[*].gain");
    source.Add("voices[*].p*");
    source.Add("master");

    CSkinModelExposure dropped(false);
    source.CopyTo(dropped, "voices[]", nullptr);
    EXPECT_TRUE(dropped.Contains("gain"));
    EXPECT_TRUE(dropped.Contains("pan"));
    EXPECT_TRUE(dropped.Contains("master"));
    EXPECT_FALSE(dropped.Contains("voices[].gain"));

    CSkinModelExposure renamed(false);
    source.CopyTo(renamed, "voices[]", "voice");
    EXPECT_TRUE(renamed.Contains("voice.gain"));
    EXPECT_FALSE(renamed.Contains("gain"));

    // An empty to prefix is not null: the "." stays.
    CSkinModelExposure dotted(false);
    source.CopyTo(dotted, "voices[]", "");
    EXPECT_TRUE(dotted.Contains(".gain"));

    CSkinModelExposure unchanged(false);
    source.CopyTo(unchanged, nullptr, nullptr);
    EXPECT_TRUE(unchanged.Contains("voices[7].gain"));
}

TEST(CSkinModelExposureTest, CopyToGoesThroughTheTargetsAdd)
{
    CSkinModelExposure source(false);
    source.Add("voices[*].eq.gain");
    CSkinModelExposure parents(true);
    source.CopyTo(parents, "voices[]", nullptr);
    EXPECT_TRUE(parents.Contains("eq"));
    EXPECT_TRUE(parents.Contains("eq.gain"));
}

// Copies share their rules until one adds: neither a copy nor its source ever sees what the other
// added afterwards (exact rules, owners, patterns), a cleared copy leaves its source whole, and a
// set copied onto itself through CopyTo walks the rules it had.
TEST(CSkinModelExposureTest, CopiesAddAndClearOnTheirOwn)
{
    CSkinModelExposure source(true);
    source.Add("strip.gain");
    CSkinModelExposure copy = source;
    copy.Add("strip.pan");
    copy.Add("bus.eq.low");
    copy.Add("meter*");
    source.Add("voices[*].level");
    EXPECT_TRUE(copy.Contains("strip.gain"));
    EXPECT_TRUE(copy.Contains("strip.pan"));
    EXPECT_TRUE(copy.MayContainUnder("bus.eq"));
    EXPECT_TRUE(copy.Contains("meterLeft"));
    EXPECT_FALSE(copy.Contains("voices[2].level"));
    EXPECT_FALSE(source.Contains("strip.pan"));
    EXPECT_FALSE(source.MayContainUnder("bus"));
    EXPECT_FALSE(source.Contains("meterLeft"));
    EXPECT_TRUE(source.Contains("voices[2].level"));

    CSkinModelExposure assigned(false);
    assigned = copy;
    assigned.Clear();
    EXPECT_TRUE(assigned.IsEmpty());
    EXPECT_TRUE(copy.Contains("strip.pan"));

    CSkinModelExposure self(false);
    self.Add("a.b");
    self.CopyTo(self, "a", "c");
    EXPECT_TRUE(self.Contains("a.b"));
    EXPECT_TRUE(self.Contains("c.b"));
}

// The exact rules' index through its growth: every rule is found after each doubling, texts
// that differ by one byte or by their length are not, and MayContainUnder still tells owners.
TEST(CSkinModelExposureTest, ManyRulesAreFoundAndTheirNearMissesAreNot)
{
    CSkinModelExposure set(true);
    const auto rule = [](int i) { return "strip" + std::to_string(i % 97) + ".param" + std::to_string(i); };
    for (int i = 0; i < 5000; ++i) {
        set.Add(rule(i).c_str());
        if ((i & (i + 1)) == 0) { // after each doubling of the set
            for (int k = 0; k <= i; ++k)
                ASSERT_TRUE(set.Contains(rule(k).c_str())) << rule(k) << " after " << i + 1 << " rules";
        }
    }
    for (int i = 0; i < 5000; ++i) {
        const std::string text = rule(i);
        EXPECT_TRUE(set.Contains(text.c_str())) << text;
        EXPECT_FALSE(set.Contains((text + "x").c_str())) << text;
        EXPECT_FALSE(set.Contains(text.substr(0, text.size() - 1).append("#").c_str())) << text;
        EXPECT_FALSE(set.MayContainUnder(text.c_str())) << text;
    }
    for (int s = 0; s < 97; ++s) {
        const std::string owner = "strip" + std::to_string(s);
        EXPECT_TRUE(set.Contains(owner.c_str())) << owner;
        EXPECT_TRUE(set.MayContainUnder(owner.c_str())) << owner;
    }
    EXPECT_FALSE(set.Contains("strip97"));
}

} // namespace
} // namespace Vesk::AppEngine
