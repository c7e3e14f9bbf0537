// Parameter records, SnapValue and the position mappers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "framework/datamodel/objects/CEnumToText.h"
#include "framework/datamodel/objects/CFunctionPositionMapper.h"
#include "framework/datamodel/objects/CLinearPositionMapper.h"
#include "framework/datamodel/objects/CLogPositionMapper.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/ResponseFunctions.h"
#include "framework/datamodel/objects/SnapValue.h"
#include "framework/math/FunctionsLibrary.h"
#include "framework/math/TFunction.h"
#include "tests/support/datamodel/CRecordingListener.h"

namespace {

using namespace Vesk::DataModel::Objects;
using Vesk::TestSupport::CRecordingListener;

// ValueToText returns a new array that belongs to the caller, hence the unique_ptr of an array
// type.
std::string Text(const IConstParamInfo& info, double value)
{
    std::unique_ptr<char[]> text(info.GetValueToText()->ValueToText(value));
    return text.get();
}

TEST(ParamInfoTest, DefaultConverterFollowsTheValueType)
{
    // Values are snapped before they are printed: 0.75 as a boolean becomes 1, 2.4 as an integer
    // becomes 2 and 0.25 as a trigger becomes 0. A type number without a meaning of its own, such
    // as 9, prints like a continuous value.
    EXPECT_EQ(Text(CParamInfo(kParamContinuous), 0.25), "0.25");
    EXPECT_EQ(Text(CParamInfo(kParamBoolean), 0.75), "1");
    EXPECT_EQ(Text(CParamInfo(kParamInteger), 2.4), "2");
    EXPECT_EQ(Text(CParamInfo(kParamTrigger), 0.25), "0");
    EXPECT_EQ(Text(CParamInfo(9), 0.25), "0.25");
    EXPECT_STREQ(CParamInfo().GetUnit(), "");
    EXPECT_STREQ(CParamInfo().GetName(), "");
}

// An instance holds thousands of records and copies of records: those made without a converter
// share the default one, which none of them deletes; copies share an owned converter, which the
// last holder deletes, and clone one that belongs to someone else (it may change or go).
TEST(ParamInfoTest, CopiesShareOwnedConvertersAndCloneTheOthers)
{
    auto first = std::make_unique<CParamInfo>(kParamContinuous);
    const CParamInfo second(kParamContinuous);
    const CParamInfo copy(*first);
    // This record starts with a converter it owns, so CopyFrom has to let go of that one before it
    // takes the shared default.
    CParamInfo assigned(kParamInteger, nullptr, nullptr, nullptr, new CParamValueToText("%.3f", false, "{value} s"));
    assigned.CopyFrom(second);
    // These compare addresses, not texts: sharing means the very same converter. The integer
    // record further down shows that the default differs between value types.
    EXPECT_EQ(first->GetValueToText(), second.GetValueToText());
    EXPECT_EQ(copy.GetValueToText(), second.GetValueToText());
    EXPECT_EQ(assigned.GetValueToText(), second.GetValueToText());
    EXPECT_NE(CParamInfo(kParamInteger).GetValueToText(), second.GetValueToText());
    // Handing the held default back as owned does not make it the record's to delete.
    first->SetValueToText(first->GetValueToText(), true);
    // The second record must still print after the first is gone; a default deleted along with its
    // record would fail here.
    first.reset();
    EXPECT_EQ(Text(second, 0.25), "0.25");

    auto own = std::make_unique<CParamInfo>(kParamContinuous, nullptr, nullptr, nullptr,
                                            new CParamValueToText("%.3f", false, "{value} s"));
    const CParamInfo ownCopy(*own);
    CParamInfo ownAssigned;
    ownAssigned = *own;
    EXPECT_EQ(ownCopy.GetValueToText(), own->GetValueToText());
    EXPECT_EQ(ownAssigned.GetValueToText(), own->GetValueToText());
    // The record already holds this converter. Handing it in again must neither delete it nor
    // count it twice, or the two copies would be left with a deleted converter or would never free
    // it.
    own->SetValueToText(own->GetValueToText(), true);
    own.reset();
    EXPECT_EQ(Text(ownCopy, 0.25), "0.250 s");
    EXPECT_EQ(Text(ownAssigned, 0.25), "0.250 s");

    // The converter stays with the test, and false tells the record not to delete it. It is
    // declared before the borrower so that it outlives it.
    CParamValueToText lent("%.1f", false, "{value} Hz");
    auto borrower = std::make_unique<CParamInfo>(kParamContinuous);
    borrower->SetValueToText(&lent, false);
    const CParamInfo borrowerCopy(*borrower);
    EXPECT_NE(borrowerCopy.GetValueToText(), &lent);
    borrower.reset();
    // 0.25 is exact in binary and lies halfway between 0.2 and 0.3; the tie goes to the even
    // digit, which gives 0.2.
    EXPECT_EQ(Text(borrowerCopy, 0.25), "0.2 Hz");
}

// A record may stand for another (instances of a module keep one of those alike) only when no
// reader can tell them apart: made the same way with converters and mappers of their own, they
// are alike; any one difference a reader sees, or metadata on either, makes them differ.
TEST(ParamInfoTest, RecordsDescribeAlikeOnlyWhenNoReaderCanTellThemApart)
{
    // Each call builds a new converter, so two results share no address for it and can be alike by
    // content alone.
    const auto make = [] {
        auto record = std::make_unique<CParamInfo>(kParamContinuous, "Gain", "dB", "The gain",
                                                   new CParamValueToText("%.1f", false, "{value} dB"), -60.0, 6.0, 0.0);
        return record;
    };
    const auto onOff = [](double defaultValue) {
        return std::make_unique<CParamInfo>(kParamBoolean, "Bypass", nullptr, nullptr, new CEnumToText("Off;On", 0, false), 0.0,
                                            1.0, defaultValue);
    };
    EXPECT_TRUE(make()->DescribesAlike(*make()));
    EXPECT_TRUE(onOff(1.0)->DescribesAlike(*onOff(1.0)));
    // The copy holds a separate mapper where the new record uses its embedded one, so the
    // comparison has to look past where a mapper is kept.
    EXPECT_TRUE(CParamInfo(*make()).DescribesAlike(*make())) << "a copy clones the embedded mapper";

    struct SCase {
        const char* label;
        // A plain function pointer is enough, since none of the lambdas below captures anything.
        void (*change)(CParamInfo& record);
    };
    const SCase cases[] = {
        {"name", [](CParamInfo& r) { r.SetName("Gain 2"); }},
        {"description", [](CParamInfo& r) { r.SetDescription(""); }},
        {"unit", [](CParamInfo& r) { r.SetUnit("%"); }},
        {"value type", [](CParamInfo& r) { r.SetValueType(kParamInteger); }},
        {"minimum", [](CParamInfo& r) { r.SetMin(-61.0); }},
        {"maximum", [](CParamInfo& r) { r.SetMax(12.0); }},
        {"default", [](CParamInfo& r) { r.SetDefault(-3.0); }},
        {"converter's format", [](CParamInfo& r) { r.SetValueToText(new CParamValueToText("%.2f", false, "{value} dB"), true); }},
        {"converter's template", [](CParamInfo& r) { r.SetValueToText(new CParamValueToText("%.1f", false, "{value}"), true); }},
        {"converter's digits",
         [](CParamInfo& r) {
             // Format and template repeat those of the reference, which leaves the number of
             // significant digits as the single difference.
             auto* converter = new CParamValueToText("%.1f", false, "{value} dB");
             converter->SetSignificantDigits(3);
             r.SetValueToText(converter, true);
         }},
        {"converter's kind", [](CParamInfo& r) { r.SetValueToText(new CEnumToText("Off;On", 0, false), true); }},
        {"mapper", [](CParamInfo& r) { r.SetPositionMapper(new CLogPositionMapper(kParamContinuous, -60.0, 6.0), true); }},
        {"linear mapper of another range",
         [](CParamInfo& r) { r.SetPositionMapper(new CLinearPositionMapper(kParamContinuous, -60.0, 0.0), true); }},
        {"metadata",
         [](CParamInfo& r) {
             // This local ends with the lambda, so the record must not depend on it once
             // SetFactory has returned.
             CMTSharedMetadata metadata;
             metadata.AddReadOnlyMetadata();
             r.SetFactory(&metadata);
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto reference = make();
        auto changed = make();
        c.change(*changed);
        // Both directions are asked because the answer must not depend on which record does the
        // comparing; for metadata, for instance, just one side has any.
        EXPECT_FALSE(changed->DescribesAlike(*reference));
        EXPECT_FALSE(reference->DescribesAlike(*changed));
    }
    EXPECT_FALSE(onOff(1.0)->DescribesAlike(*onOff(0.0)));
    // -0.0 == 0.0 is true for doubles, so a plain comparison would call these two alike; the sign
    // has to be looked at as well.
    EXPECT_FALSE(CParamInfo(kParamContinuous, "Pan", nullptr, nullptr, nullptr, -1.0, 1.0, -0.0)
                     .DescribesAlike(CParamInfo(kParamContinuous, "Pan", nullptr, nullptr, nullptr, -1.0, 1.0, 0.0)))
        << "a default of the other sign";
    const auto items = onOff(1.0);
    // The items keep their texts but now start at value 1, so the same number reads as another
    // text.
    items->SetValueToText(new CEnumToText("Off;On", 1, false), true);
    EXPECT_FALSE(items->DescribesAlike(*onOff(1.0))) << "first value";
    items->SetValueToText(new CEnumToText("Out;In", 0, false), true);
    EXPECT_FALSE(items->DescribesAlike(*onOff(1.0))) << "items";

    // Copies of one metadata without writable items read alike; copies of one with a writable
    // item ("locked") are each record's own state, and so are two metadata built alike.
    CMTSharedMetadata readOnly, otherReadOnly, lockable;
    readOnly.AddReadOnlyMetadata();
    otherReadOnly.AddReadOnlyMetadata();
    lockable.AddLockedMetadata(0.0);
    const auto first = make();
    const auto second = make();
    // Both records are given the same source metadata, which is what makes them comparable at all:
    // the next step swaps one for metadata with equal content but another source, and they differ.
    first->SetFactory(&readOnly);
    second->SetFactory(&readOnly);
    EXPECT_TRUE(first->DescribesAlike(*second));
    second->SetFactory(&otherReadOnly);
    EXPECT_FALSE(first->DescribesAlike(*second));
    first->SetFactory(&lockable);
    // The source is the same again, but "locked" can be written on each record separately, so
    // equal values now would say nothing about later.
    second->SetFactory(&lockable);
    EXPECT_FALSE(first->DescribesAlike(*second));
}

TEST(ParamInfoTest, SettersNotifyByTheirRules)
{
    CParamInfo info(kParamContinuous, "Gain", "Hz", nullptr, nullptr, 0, 1, 0);
    // The listener counts the notifications of this one record.
    CRecordingListener changes(info.GetEventProvider());
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // Setting the minimum or the value type to what it already is stays silent.
    info.SetMin(0);
    info.SetValueType(kParamContinuous);
    EXPECT_EQ(changes.GetCount(), 0);
    info.SetMin(nan);
    // NaN is not equal to itself, so a comparison of old and new sees a change each time and both
    // calls notify.
    info.SetMin(nan);
    EXPECT_EQ(changes.GetCount(), 2);
    info.SetUnit("Hz"); // always
    EXPECT_EQ(changes.GetCount(), 3);
    info.SetValueToText(info.GetValueToText(), true); // the held one: neither deleted nor silent
    EXPECT_EQ(changes.GetCount(), 4);
    EXPECT_EQ(Text(info, 0.5), "0.50");

    CParamInfo copy(info); // constructors never notify
    // The copy has an event provider of its own, so changing name, type and range there leaves the
    // count for the first record at 4.
    copy.CopyFrom(CParamInfo(kParamInteger, "Steps", nullptr, "d", nullptr, 0, 10, 5));
    EXPECT_STREQ(copy.GetName(), "Steps");
    EXPECT_EQ(copy.GetMax(), 10);
    EXPECT_EQ(changes.GetCount(), 4);
}

TEST(ParamInfoTest, UnitsOfEveryLengthSurviveCopiesAndCopiesOfTheRecordItself)
{
    // Null and lengths on both sides of the room a record keeps short texts in (22 bytes).
    const char* const units[] = {nullptr,
                                 "",
                                 "dB",
                                 "abcdefghijklmnopqrstuv",
                                 "abcdefghijklmnopqrstuvw",
                                 "a unit far longer than any short text a record keeps inside itself"};
    for (const char* unit : units) {
        const std::string expected = unit != nullptr ? unit : "";
        CParamInfo source(kParamContinuous, "Gain", unit, nullptr, nullptr, 0, 1, 0);
        CParamInfo copied(source);
        // The cast picks the constructor that takes the interface, which can use nothing but the
        // public getters; without it the ordinary copy constructor would run, as in the line
        // above.
        CParamInfo fromInterface(static_cast<const IConstParamInfo&>(source));
        CParamInfo assigned(kParamInteger, "Other", "Hz", nullptr, nullptr, 0, 10, 0);
        assigned.CopyFrom(source);
        CParamInfo self(source);
        // Source and target are the same record here, and the next line passes a pointer into the
        // record's own text. Both have to keep the old text until it has been copied, for texts
        // kept inside the record as well as for longer ones.
        self.CopyFrom(self);
        self.SetUnit(self.GetUnit());
        for (const CParamInfo* record : {&source, &copied, &fromInterface, &assigned, &self})
            EXPECT_EQ(record->GetUnit(), expected) << expected;
        // Gives the source a new unit to show that the copy does not share its text storage.
        source.SetUnit("ms");
        EXPECT_EQ(copied.GetUnit(), expected);
    }
}

TEST(ParamInfoTest, CopiedMapperIsOwnCloneThatNoLongerFollowsTheRange)
{
    CParamInfo source(kParamContinuous, nullptr, nullptr, nullptr, nullptr, 0, 10, 0);
    // The copy starts with a default range, so a position of 0.5 for value 5 shows that the
    // mapping 0 to 10 came over.
    CParamInfo copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.GetPositionMapper()->ValueToPosition(5), 0.5);
    copy.SetMax(20);
    EXPECT_EQ(copy.GetMax(), 20);
    // The clone still maps 0 to 10, so 5 stays at 0.5 although the maximum is now 20. The source's
    // embedded mapper follows and gives 5 / 20 = 0.25.
    EXPECT_EQ(copy.GetPositionMapper()->ValueToPosition(5), 0.5);
    // The embedded mapper of a fresh record follows its range.
    source.SetMax(20);
    EXPECT_EQ(source.GetPositionMapper()->ValueToPosition(5), 0.25);
}

// Copies of copies share the mapper clone they hold (nothing changes it any more), so that a
// record copied along a mixer's build holds one clone, not one per copy; the clone outlives the
// record it came from, and a lent mapper (someone else's) is still cloned.
TEST(ParamInfoTest, CopiesShareAnOwnedMapperAndCloneTheOthers)
{
    // This record uses its embedded mapper, which follows its range and goes away with it. A copy
    // therefore cannot share it and gets a clone.
    CParamInfo fresh(kParamContinuous, nullptr, nullptr, nullptr, nullptr, 0, 10, 0);
    auto copy = std::make_unique<CParamInfo>(fresh);
    EXPECT_NE(copy->GetPositionMapper(), fresh.GetPositionMapper());
    const CParamInfo copyOfCopy(*copy);
    // Starts with an owned logarithmic mapper, so CopyFrom has to release one before it takes the
    // shared one.
    CParamInfo assigned(kParamContinuous, nullptr, nullptr, nullptr, nullptr, 0, 1, 0,
                        new CLogPositionMapper(kParamContinuous, 1, 100));
    assigned.CopyFrom(*copy);
    EXPECT_EQ(copyOfCopy.GetPositionMapper(), copy->GetPositionMapper());
    EXPECT_EQ(assigned.GetPositionMapper(), copy->GetPositionMapper());
    // Handing the shared mapper back as owned keeps it shared; changing the range changes no mapping.
    copy->SetPositionMapper(copy->GetPositionMapper(), true);
    copy->SetMax(20);
    EXPECT_EQ(copy->GetPositionMapper()->ValueToPosition(5), 0.5);
    // The record that made the clone goes first; the other two must keep it alive between them.
    copy.reset();
    EXPECT_EQ(copyOfCopy.GetPositionMapper()->ValueToPosition(5), 0.5);
    EXPECT_EQ(assigned.GetPositionMapper()->PositionToValue(0.5), 5);

    // A mapper passed to the constructor belongs to the record, so its copies may share it, unlike
    // the embedded one.
    auto given = std::make_unique<CParamInfo>(kParamContinuous, nullptr, nullptr, nullptr, nullptr, 1, 100, 1,
                                              new CLogPositionMapper(kParamContinuous, 1, 100));
    const CParamInfo givenCopy(*given);
    EXPECT_EQ(givenCopy.GetPositionMapper(), given->GetPositionMapper());
    given.reset();
    // On a logarithmic scale from 1 to 100, the value 10 lies in the middle: log 10 / log 100 =
    // 0.5.
    EXPECT_NEAR(givenCopy.GetPositionMapper()->ValueToPosition(10), 0.5, 1e-12);

    // The test keeps this mapper, so a record copied from the borrower must clone it: 1 of 0 to 4
    // gives 0.25 even after the borrower is gone.
    CLinearPositionMapper lent(kParamContinuous, 0, 4);
    auto borrower = std::make_unique<CParamInfo>(kParamContinuous);
    borrower->SetPositionMapper(&lent, false);
    const CParamInfo borrowerCopy(*borrower);
    EXPECT_NE(borrowerCopy.GetPositionMapper(), &lent);
    borrower.reset();
    EXPECT_EQ(borrowerCopy.GetPositionMapper()->ValueToPosition(1), 0.25);
}

TEST(SnapValueTest, Table)
{
    // Type 0 gives 1 only above the middle of the range, so 0.5 of 0 to 1 and NaN give 0. Type 3
    // goes by the range as well: 0.7 of 0 to 100 gives 0. Type 1 rounds halves away from zero, 2.5
    // to 3 and -2.5 to -3, and does not clamp: 12.4 becomes 12 although the maximum is 10. Types 2
    // and 7 leave the value as it is.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        unsigned type;
        double value, min, max, expected;
    } cases[] = {
        {0, 0.5, 0, 1, 0},    {0, 0.5000001, 0, 1, 1}, {0, nan, 0, 1, 0},       {3, 0.7, 0, 100, 0},     {1, 2.5, 0, 10, 3},
        {1, 12.4, 0, 10, 12}, {1, -2.5, -10, 10, -3},  {2, 0.123, 0, 1, 0.123}, {7, 0.123, 0, 1, 0.123},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SnapValue(c.type, c.value, c.min, c.max), c.expected) << c.type << " " << c.value;
    // EXPECT_EQ cannot tell -0.0 from 0.0, hence signbit. NaN passes through the integer case,
    // whereas type 0 turns it into 0.
    EXPECT_TRUE(std::signbit(SnapValue(kParamInteger, -0.0, 0, 1)));
    EXPECT_TRUE(std::isnan(SnapValue(kParamInteger, nan, 0, 1)));
}

TEST(PositionMapperTest, LinearLogAndFunction)
{
    // Plain proportion over a width of 20: 0 gives 10 / 20 = 0.5, and position 0.25 gives -10 + 5
    // = -5. Nothing is clamped, so 15 lands at 25 / 20 = 1.25; a caller that needs 0 to 1 has to
    // limit the result itself.
    CLinearPositionMapper linear(kParamContinuous, -10, 10);
    EXPECT_EQ(linear.ValueToPosition(0), 0.5);
    EXPECT_EQ(linear.PositionToValue(0.25), -5);
    EXPECT_EQ(linear.ValueToPosition(15), 1.25);
    // Integers are snapped on both ways: 2.5 becomes 3 and then 0.3, while position 0.26 gives 2.6
    // and then 3.
    CLinearPositionMapper integer(kParamInteger, 0, 10);
    EXPECT_DOUBLE_EQ(integer.ValueToPosition(2.5), 0.3);
    EXPECT_EQ(integer.PositionToValue(0.26), 3);
    CLinearPositionMapper boolean(kParamBoolean, 0, 1);
    EXPECT_EQ(boolean.ValueToPosition(0.4), 0);
    EXPECT_EQ(boolean.PositionToValue(0.51), 1);
    // With equal ends there is no width to divide by: the position is the bare distance, 7 - 5 =
    // 2, and every position leads back to 5.
    CLinearPositionMapper empty(kParamContinuous, 5, 5);
    EXPECT_EQ(empty.ValueToPosition(7), 2);
    EXPECT_EQ(empty.PositionToValue(0.9), 5);

    // The middle position is the geometric mean of the ends, the square root of 20 * 20000, about
    // 632.46.
    CLogPositionMapper log(kParamContinuous, 20, 20000);
    EXPECT_EQ(log.ValueToPosition(20), 0);
    EXPECT_DOUBLE_EQ(log.ValueToPosition(20000), 1);
    EXPECT_NEAR(log.ValueToPosition(632.46), 0.5, 1e-5);
    EXPECT_NEAR(log.PositionToValue(0.5), 632.46, 0.01);
    // Zero has no logarithm, so a range that starts there acts as a step: 0.999 still sits at
    // position 0, position 0.3 still gives 0, and only the upper end gives 1.
    CLogPositionMapper zero(kParamContinuous, 0, 1);
    EXPECT_EQ(zero.ValueToPosition(1), 1);
    EXPECT_EQ(zero.ValueToPosition(0.999), 0);
    EXPECT_EQ(zero.PositionToValue(0.3), 0);
    EXPECT_EQ(zero.PositionToValue(1), 1);

    const Vesk::Math::IFunction* toValue = nullptr;
    const Vesk::Math::IFunction* toPosition = nullptr;
    GetResponseFunctions(11, toValue, toPosition);
    // The mapper is given clones, so it does not depend on the two pointers, which later calls in
    // this test set anew.
    CFunctionPositionMapper bent(kParamContinuous, toValue->Clone(), toPosition->Clone(), 0, 10);
    EXPECT_NEAR(bent.PositionToValue(0), 0, 1e-12);
    EXPECT_NEAR(bent.PositionToValue(1), 10, 1e-9);
    // At the middle the curve gives (sqrt(101) - 1) / 100, about 0.0905, so the value is about
    // 0.905 of 10, far below the 5 of a linear mapper.
    EXPECT_NEAR(bent.PositionToValue(0.5), 10 * (std::sqrt(101.0) - 1) / 100, 1e-9);
    std::unique_ptr<IParamPositionMapper> clone(bent.Clone());
    // The clone maps back what the original mapped forward, so both directions must have been
    // cloned with the range.
    EXPECT_NEAR(clone->ValueToPosition(bent.PositionToValue(0.3)), 0.3, 1e-9);

    GetResponseFunctions(4, toValue, toPosition);
    // The two functions undo each other: 0.25 goes to 0.5 and back.
    EXPECT_EQ(toValue->Evaluate(0.25), 0.5);
    EXPECT_EQ(toPosition->Evaluate(0.5), 0.25);
    // These numbers, among them the negative one, leave the value unchanged in both directions, so
    // a caller gets usable functions for them too.
    for (int kind : {3, 6, 9, -1, 13}) {
        GetResponseFunctions(kind, toValue, toPosition);
        EXPECT_EQ(toValue->Evaluate(0.3), 0.3) << kind;
        EXPECT_EQ(toPosition->Evaluate(0.3), 0.3) << kind;
    }
}

} // namespace
