/*
 * Exercises the value sets a filter works with: numbers, private numbers and shared texts, each
 * entry with a dirty flag, and the pair of start and end sets that describes one block. The pair's
 * tests follow a block's cycle: a value is written and flagged in the end set, ComputeRamps turns
 * flagged entries into rates per sample, and Commit makes the end the next start. The last tests
 * cover the plain string and number arrays, above all what they may store without allocating.
 */
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/CDynamicStringsValues.h"
#include "audio/dsp/core/CFilterPropertiesVariations.h"
#include "audio/dsp/filters/CFileRecorder.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/allocation/CAllocationCounter.h"

using namespace Vesk::Audio::DSP;

namespace {

// One private parameter is present in each set sized here but never flagged, so the tests can show
// that an unchanged kind gets no ramps.
void SizeAll(CFilterProperties& p, int params, int strings = 0)
{
    p.SetKindCount(kParamsKind, params);
    p.SetKindCount(kPrivateParamsKind, 1);
    p.SetKindCount(kStringsKind, strings);
}

// Both ends get the same counts, so an index that is valid in one is valid in the other.
void SizeAll(CFilterPropertiesVariations& v, int params, int strings = 0)
{
    SizeAll(v.GetStart(), params, strings);
    SizeAll(v.GetEnd(), params, strings);
}

// One parameter changing from start to end in a block.
void Change(CFilterPropertiesVariations& v, int index, double start, double end)
{
    v.GetStart().GetParamsValues().SetAt(index, start);
    v.GetEnd().GetParamsValues().SetAt(index, end);
    // Only the end set's flag is needed for ComputeRamps to give the entry a rate; values that
    // differ without a flag are not what these tests rely on.
    v.GetEnd().GetDirtyFlags(kParamsKind).GetAt(index).SetDirty();
}

} // namespace

TEST(FilterPropertiesTest, CopyChangedSharesItemsAndStopsAtTheSmallerCount)
{
    CFilterProperties big, small;
    // Index 2 exists and is dirty in the big set but has no slot in the small one, so the copy
    // must stop before it.
    SizeAll(big, 3, 1);
    SizeAll(small, 2, 1);
    big.GetParamsValues().SetAt(1, 0.5);
    big.GetParamsValues().SetAt(2, 0.7);
    big.GetDirtyFlags(kParamsKind).GetAt(1).SetDirty();
    big.GetDirtyFlags(kParamsKind).GetAt(2).SetDirty();
    TextItem* text = CFilterProperties::NewText("hello");
    big.GetStringsValues().SetAt(0, text);
    text->Release(); // the set keeps the only reference
    big.GetDirtyFlags(kStringsKind).GetAt(0).SetDirty();

    EXPECT_TRUE(small.CopyChangedFrom(big));
    EXPECT_EQ(small.GetParamsValues().GetAt(1), 0.5);
    EXPECT_TRUE(small.GetDirtyFlags(kParamsKind).GetAt(1).IsDirty());
    EXPECT_FALSE(small.GetDirtyFlags(kParamsKind).GetAt(0).IsDirty());
    EXPECT_EQ(small.GetStringsValues().GetAt(0), text);
    // One reference belongs to each set: the item itself is shared and its text is not duplicated.
    EXPECT_EQ(text->GetCount(), 2);
    EXPECT_STREQ(text->GetConst(), "hello");

    small.ClearDirtyFlags();
    EXPECT_FALSE(small.IsAnyDirty());
    // A source without entries has nothing dirty to give, so the result is false and the small set
    // keeps its values.
    EXPECT_FALSE(small.CopyChangedFrom(CFilterProperties()));
    small.ReleaseValues();
    EXPECT_EQ(small.GetStringsValues().GetAt(0), nullptr);
    // Reading the text is still valid here because the big set holds the remaining reference.
    EXPECT_EQ(text->GetCount(), 1);

    // Growing again gives empty entries and clear flags, whatever the slots held before.
    big.SetKindCount(kStringsKind, 0);
    big.SetKindCount(kStringsKind, 1);
    EXPECT_EQ(big.GetStringsValues().GetAt(0), nullptr);
    // This flag was set at the start and only the small set's flags were cleared, so a clear flag
    // here comes from resizing.
    EXPECT_FALSE(big.GetDirtyFlags(kStringsKind).GetAt(0).IsDirty());
}

// The fixed values an aggregate keeps for a child: the shared values at the child's defaults, as
// a full initialisation has them, and no numbers or flags.
TEST(FilterPropertiesTest, SharedValuesAtTheDefaultsHoldNoNumbersNorFlags)
{
    Filters::CFileRecorder::Create create;
    create.directory = "/tmp/recordings";
    const Filters::CFileRecorder recorder(create);
    // The filter must have both numbers and strings, otherwise the zero counts expected of the
    // fixed set below would prove nothing.
    ASSERT_GT(recorder.GetInputParamsInfo().GetCount(), 0);
    const int strings = recorder.GetInputStringsInfo().GetCount();
    ASSERT_GT(strings, 0);

    CFilterProperties full, fixed;
    full.InitFromFilterDefaults(recorder);
    fixed.InitSharedValuesFromFilterDefaults(recorder);
    ASSERT_EQ(fixed.GetStringsValues().GetCount(), strings);
    for (int i = 0; i < strings; ++i)
        EXPECT_EQ(std::string(fixed.GetStringsValues().GetAt(i)->GetConst()),
                  std::string(full.GetStringsValues().GetAt(i)->GetConst()))
            << i;
    EXPECT_EQ(fixed.GetParamsValues().GetCount(), 0);
    for (int kind = 0; kind < kFilterValueKindsCount; ++kind)
        EXPECT_EQ(fixed.GetKindCount(kind), 0) << kind;
}

TEST(FilterPropertiesVariationsTest, ComputeRampsTable)
{
    struct Case {
        double start, end;
        int samples;
        double maxSlope, minSlope;
        double rate, endAfter;
        bool limited;
    };
    // Slopes are positive amounts per sample in both directions. In the first row the wanted rate
    // is 1/100 = 0.01, cut to 0.001, so after 100 samples the end is 0.1 instead of 1. In the
    // second, -0.01 is cut to -0.002 and the end becomes 1 - 0.2 = 0.8.
    const Case cases[] = {
        {0.0, 1.0, 100, 0.001, 0.0, 0.001, 0.1, true},  // limited rise
        {1.0, 0.0, 100, 0.0, 0.002, -0.002, 0.8, true}, // limited fall
        {0.0, 1.0, 100, 0.0, 0.0, 0.01, 1.0, false},    // 0 = unlimited
        {0.0, 1.0, 100, 0.5, 0.5, 0.01, 1.0, false},    // limits above the rate
        {0.0, 1.0, 0, 0.001, 0.0, 0.0, 1.0, false},     // no samples: no rate
    };
    for (const Case& c : cases) {
        CFilterPropertiesVariations v;
        SizeAll(v, 2);
        Change(v, 1, c.start, c.end);
        CDynamicParamsValues maxSlopes(2), minSlopes(2);
        maxSlopes.SetAt(1, c.maxSlope);
        minSlopes.SetAt(1, c.minSlope);
        EXPECT_EQ(v.ComputeRamps(c.samples, &maxSlopes, &minSlopes), c.limited) << c.start << "->" << c.end;
        // Even the row with 0 samples yields one item, holding a rate of 0; the assertion stops
        // the test before item 0 is read from an empty collection.
        ASSERT_EQ(v.GetRampRates(kParamsKind).GetCount(), 1);
        EXPECT_DOUBLE_EQ(v.GetRampRates(kParamsKind).GetAt(0).GetAt(1), c.rate);
        EXPECT_EQ(v.GetRampRates(kParamsKind).GetAt(0).GetAt(0), 0.0);
        // A limited ramp does not reach its target, so the end value is rewritten to the point it
        // does reach.
        EXPECT_DOUBLE_EQ(v.GetEndProperties().GetParamsValues().GetAt(1), c.endAfter);
        // Nothing changed in the other kinds: no ramp items.
        EXPECT_EQ(v.GetRampRates(kPrivateParamsKind).GetCount(), 0);
    }
}

TEST(FilterPropertiesVariationsTest, CrossfadeRatesOfOtherKinds)
{
    CFilterPropertiesVariations v;
    SizeAll(v, 0, 2);
    v.GetEnd().GetDirtyFlags(kStringsKind).GetAt(1).SetDirty();
    v.ComputeRamps(64, nullptr, nullptr);
    ASSERT_EQ(v.GetRampRates(kStringsKind).GetCount(), 1);
    EXPECT_EQ(v.GetRampRates(kStringsKind).GetAt(0).GetAt(0), 0.0);
    // A text has no numeric distance to cover, so a changed entry gets the share of a fade done
    // per sample. 1/64 is a power of two and can be compared exactly.
    EXPECT_EQ(v.GetRampRates(kStringsKind).GetAt(0).GetAt(1), 1.0 / 64);
}

TEST(FilterPropertiesVariationsTest, CommitMovesChangesAndSwaps)
{
    for (bool clearStartFlags : {false, true}) {
        CFilterPropertiesVariations v;
        SizeAll(v, 2);
        Change(v, 0, 0.0, 0.25);
        v.ComputeRamps(10, nullptr, nullptr);
        v.Commit(clearStartFlags);
        EXPECT_EQ(v.GetStartProperties().GetParamsValues().GetAt(0), 0.25);
        // Both sets must hold 0.25 after the swap: a former start still at 0.0 would otherwise
        // come back as the end of the next block.
        EXPECT_EQ(v.GetEndProperties().GetParamsValues().GetAt(0), 0.25);
        // The change flag travels to the start set with its value unless the caller asks for it to
        // be cleared.
        EXPECT_EQ(v.GetStartProperties().GetDirtyFlags(kParamsKind).GetAt(0).IsDirty(), !clearStartFlags);
        EXPECT_FALSE(v.GetEndProperties().GetDirtyFlags(kParamsKind).GetAt(0).IsDirty());
        EXPECT_EQ(v.GetRampRates(kParamsKind).GetCount(), 0);
    }
}

TEST(FilterPropertiesVariationsTest, ReservedRampsDoNotReallocate)
{
    CFilterPropertiesVariations v;
    SizeAll(v, 4);
    CFilterProperties& start = v.GetStart();
    (void)start;
    // Reserve through the public set-up path of a filter-less owner: size then reserve.
    v.GetRampRatesCollection(kParamsKind).GetVector().SetCount(2, false);
    for (auto& item : v.GetRampRatesCollection(kParamsKind).GetVector())
        item.SetCount(4);
    // Going back to count 0 keeps the storage, and the capacity is read only afterwards, so the
    // comparison covers just what ComputeRamps does.
    v.GetRampRatesCollection(kParamsKind).GetVector().SetCount(0, false);
    const int capacity = v.GetRampRatesCollection(kParamsKind).GetVector().GetCapacity();
    Change(v, 3, 0.0, 1.0);
    v.ComputeRamps(8, nullptr, nullptr);
    EXPECT_EQ(v.GetRampRatesCollection(kParamsKind).GetVector().GetCapacity(), capacity);
    EXPECT_EQ(v.GetRampRates(kParamsKind).GetAt(0).GetAt(3), 0.125);
}

TEST(FilterPropertiesVariationsTest, TrimRampRatesDropsTrailingZeroItems)
{
    CFilterPropertiesVariations::RampRates rates;
    rates.GetVector().SetCount(3, false);
    for (auto& item : rates.GetVector())
        item.SetCount(2);
    rates.GetVector()[0].SetAt(1, 0.5);
    // Items 1 and 2 hold only zeros and are dropped from the back; item 0 stays because of its
    // single 0.5.
    CFilterPropertiesVariations::TrimRampRates(rates);
    EXPECT_EQ(rates.GetCount(), 1);
    rates.GetVector()[0].SetAt(1, 0.0);
    CFilterPropertiesVariations::TrimRampRates(rates);
    EXPECT_EQ(rates.GetCount(), 0);
}

TEST(DynamicValuesTest, StringsAreCopiedAndParamsStartAtZero)
{
    CDynamicStringsValues strings(2);
    char text[] = "abc";
    strings.SetAt(0, text);
    // Overwriting the source buffer tells a copied text from a stored pointer.
    text[0] = 'x';
    EXPECT_STREQ(strings.GetAt(0), "abc");
    strings.SetAt(1, nullptr);
    EXPECT_STREQ(strings.GetAt(1), "");
    CDynamicParamsValues params(2);
    params.SetAt(1, 3.0);
    // The copy is longer than its source: entries 0 and 1 are taken over, and entry 2 has no
    // counterpart and starts at 0.
    CDynamicParamsValues copy(3, &params);
    EXPECT_EQ(copy.GetAt(1), 3.0);
    EXPECT_EQ(copy.GetAt(2), 0.0);
}

// Texts set on the audio thread: once room is reserved, setting them (longer or shorter, null,
// in a copy too) allocates nothing, and a text longer than the room is cut to it.
TEST(DynamicValuesTest, ReservedStringsKeepTheirRoomAndAllocateNothing)
{
    CDynamicStringsValues strings(2);
    strings.Reserve(8);
    const std::string longer(20, 'z');
    CDynamicStringsValues copy(strings);
    for (CDynamicStringsValues* values : {&strings, &copy}) {
        // The counter starts after the long text and the copy are made, so that allocations during
        // set-up stay out of the count.
        Vesk::TestSupport::CAllocationCounter counter;
        values->SetAt(0, "a");
        values->SetAt(0, "abcdefgh");
        values->SetAt(1, longer.c_str());
        values->SetAt(0, nullptr);
        EXPECT_EQ(counter.GetCount(), 0u);
        EXPECT_STREQ(values->GetAt(0), "");
        EXPECT_STREQ(values->GetAt(1), "zzzzzzzz");
    }
}

// A text is held once setting it would change nothing: a text cut to the room is held by its
// longer original, so an owner comparing every block does not set it again and again.
TEST(DynamicValuesTest, HoldsTellsWhetherSettingWouldChangeTheText)
{
    CDynamicStringsValues reserved(1);
    reserved.Reserve(4);
    reserved.SetAt(0, "abcdef");
    CDynamicStringsValues open(1);
    open.SetAt(0, "abcd");
    // With room for 4 characters, "abcdef" is stored as "abcd", so both spellings are held, while
    // the shorter "abc" is not: the text is cut to the room and then compared whole. The
    // unreserved set has no such cut, so "abcdef" would change its "abcd".
    struct Case {
        CDynamicStringsValues* values;
        const char* text;
        bool held;
    } cases[] = {
        {&reserved, "abcdef", true}, {&reserved, "abcd", true}, {&reserved, "abcx", false}, {&reserved, "abc", false},
        {&open, "abcd", true},       {&open, "abcdef", false},  {&open, "", false},         {&open, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.values->Holds(0, c.text), c.held) << (c.text ? c.text : "(null)");
    open.SetAt(0, nullptr);
    // Null is stored as the empty text, so the two count as the same value.
    EXPECT_TRUE(open.Holds(0, nullptr));
    EXPECT_TRUE(open.Holds(0, ""));
}
