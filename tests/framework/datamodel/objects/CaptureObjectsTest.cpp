// The ten model objects: event counts per set (value-changed only on a real change by the kind's
// equality, the set notification on every set), text forms and the parameter's clamping.
#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/system/CCriticalSection.h"
#include "framework/datamodel/TCaptureValueHolder.h"
#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/datamodel/objects/CCaptureCustomProperty.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/CCaptureSurface.h"
#include "framework/datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "framework/datamodel/objects/CMTCaptureCurve.h"
#include "framework/datamodel/objects/CMTCaptureCustomProperty.h"
#include "framework/datamodel/objects/CMTCaptureParam.h"
#include "framework/datamodel/objects/CMTCaptureString.h"
#include "framework/datamodel/objects/CMTCaptureSurface.h"
#include "framework/datamodel/objects/CMTLentInfoParam.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/CaptureEquals.h"
#include "framework/datamodel/objects/GenericPropertyValueWrapper.h"
#include "framework/datamodel/objects/ICustomPropertyInitFactory.h"
#include "framework/math/CConstantBinaryFunction.h"
#include "framework/math/CConstantFunction.h"
#include "tests/support/CScopedLocale.h"
#include "tests/support/datamodel/CRecordingListener.h"

namespace {

using namespace Vesk;
using namespace Vesk::DataModel::Objects;
using TestSupport::CRecordingListener;

// Two distinct values a and b of each kind, and what a third set with the stored object means.
template <class Object>
struct TValues;

// Functions compare by identity: setting the caller's object again stores a new clone, a change.
template <class Object>
constexpr int kRepeatedSetChanges = 0;
template <>
constexpr int kRepeatedSetChanges<CCaptureCurve> = 1;
template <>
constexpr int kRepeatedSetChanges<CMTCaptureCurve> = 1;
template <>
constexpr int kRepeatedSetChanges<CCaptureSurface> = 1;
template <>
constexpr int kRepeatedSetChanges<CMTCaptureSurface> = 1;

template <>
struct TValues<CCaptureParam> {
    double a = 0.25, b = 0.75;
    static void Prepare(CCaptureParam& p) { p.GetInfoRecord().SetMax(1.0); }
};
template <>
struct TValues<CMTCaptureParam> : TValues<CCaptureParam> {
    static void Prepare(CMTCaptureParam& p) { p.GetInfoRecord().SetMax(1.0); }
};
template <>
struct TValues<CMTLentInfoParam> : TValues<CCaptureParam> {
    static void Prepare(CMTLentInfoParam& p)
    {
        static const CParamInfo record(kParamContinuous, "Level", nullptr, nullptr, nullptr, 0.0, 1.0);
        p.Describe(&record);
    }
};
template <>
struct TValues<CCaptureString> {
    const char* a = "xyz";
    const char* b = "";
    template <class O>
    static void Prepare(O&)
    {
    }
};
template <>
struct TValues<CMTCaptureString> : TValues<CCaptureString> {
};
template <>
struct TValues<CCaptureCurve> {
    Math::CConstantFunction fa{1.0}, fb{1.0}; // equal in every coefficient, still two objects
    const Math::IFunction& a = fa;
    const Math::IFunction& b = fb;
    template <class O>
    static void Prepare(O&)
    {
    }
};
template <>
struct TValues<CMTCaptureCurve> : TValues<CCaptureCurve> {
};
template <>
struct TValues<CCaptureSurface> {
    Math::CConstantBinaryFunction fa{1.0}, fb{1.0};
    const Math::IBinaryFunction& a = fa;
    const Math::IBinaryFunction& b = fb;
    template <class O>
    static void Prepare(O&)
    {
    }
};
template <>
struct TValues<CMTCaptureSurface> : TValues<CCaptureSurface> {
};
template <>
struct TValues<CCaptureCustomProperty> {
    Math::CConstantFunction f{2.0};
    CFunctionPropertyValue fa{f}, fb{f}; // separate holders: not equal
    const IDynamicPropertyValue& a = fa;
    const IDynamicPropertyValue& b = fb;
    template <class O>
    static void Prepare(O&)
    {
    }
};
template <>
struct TValues<CMTCaptureCustomProperty> : TValues<CCaptureCustomProperty> {
};

template <class Object>
class CaptureObjectsTest : public ::testing::Test {
protected:
    System::CCriticalSection lock;
};

using Objects =
    ::testing::Types<CCaptureParam, CMTCaptureParam, CMTLentInfoParam, CCaptureString, CMTCaptureString, CCaptureCurve,
                     CMTCaptureCurve, CCaptureSurface, CMTCaptureSurface, CCaptureCustomProperty, CMTCaptureCustomProperty>;
TYPED_TEST_SUITE(CaptureObjectsTest, Objects);

TYPED_TEST(CaptureObjectsTest, ValueChangedOnlyOnARealChangeSetNotificationOnEverySet)
{
    std::unique_ptr<TypeParam> object;
    if constexpr (TypeParam::kMultiThread)
        object.reset(new TypeParam(&this->lock));
    else
        object.reset(new TypeParam());
    TValues<TypeParam> values;
    TValues<TypeParam>::Prepare(*object);
    CRecordingListener changed(object->GetValueChangedEventProvider());
    CRecordingListener set(object->GetSetNotificationEventProvider());

    const int repeated = kRepeatedSetChanges<TypeParam>;
    object->SetValue(values.a);
    object->SetValue(values.a);
    EXPECT_EQ(changed.GetCount(), 1 + repeated);
    EXPECT_EQ(set.GetCount(), 2);

    object->SetValue(values.b); // another value (for functions and property values: another object)
    EXPECT_EQ(changed.GetCount(), 2 + repeated);
    object->SetValue(object->GetValue()); // the stored value itself: no change
    EXPECT_EQ(changed.GetCount(), 2 + repeated);
    EXPECT_EQ(set.GetCount(), 4);

    std::unique_ptr<char[]> text(object->GetValueText());
    ASSERT_NE(text, nullptr);
}

TEST(CaptureParamTest, ClampsNarrowsAndParsesText)
{
    CCaptureParam param;
    param.GetInfoRecord().SetMax(1.0);
    CRecordingListener changed(param.GetValueChangedEventProvider());
    CRecordingListener set(param.GetSetNotificationEventProvider());

    param.SetValue(1.5);
    EXPECT_EQ(param.GetValue(), 1.0);
    param.SetValue(1.5);
    EXPECT_EQ(changed.GetCount(), 1);
    EXPECT_EQ(set.GetCount(), 2);

    param.SetValueQuietly(1.5); // no clamping, no set notification
    EXPECT_EQ(param.GetValue(), 1.5);
    EXPECT_EQ(set.GetCount(), 2);

    // Narrowing the range pulls the stored value in at once.
    param.SetValue(0.8);
    changed.Reset();
    param.GetInfoRecord().SetMax(0.5);
    EXPECT_EQ(param.GetValue(), 0.5);
    EXPECT_EQ(changed.GetCount(), 1);

    param.SetValue(0.0);
    changed.Reset();
    param.SetValue(-0.0); // -0 equals 0
    EXPECT_EQ(changed.GetCount(), 0);

    param.SetValue(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(param.GetValue()));
    param.SetValueQuietly(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(changed.GetCount(), 2);

    param.SetClipValue(false);
    param.SetValue(-3.0);
    EXPECT_EQ(param.GetValue(), -3.0);

    // Text: clamped whatever the clip flag, rejected texts change and notify nothing.
    changed.Reset();
    set.Reset();
    EXPECT_FALSE(DataModel::SetValueFromText(param, "loud"));
    EXPECT_FALSE(DataModel::SetValueFromText(param, "nan"));
    EXPECT_EQ(changed.GetCount() + set.GetCount(), 0);
    EXPECT_TRUE(DataModel::SetValueFromText(param, "5"));
    EXPECT_EQ(param.GetValue(), 0.5);
    param.SetValueFromText("-3");
    EXPECT_EQ(param.GetValue(), 0.0);
    param.GetInfoRecord().SetMin(2.0);
    param.GetInfoRecord().SetMax(1.0);
    param.SetValueFromText("0.1"); // minimum above maximum: the maximum
    EXPECT_EQ(param.GetValue(), 1.0);
}

// The parameter hears its own record before anyone else does: a listener of the record already
// reads the narrowed value. A copy of the record is the copy's alone: it outlives the parameter
// and changes without reaching it (under ASan, a reach would be reported).
TEST(CaptureParamTest, RecordListenersSeeTheNarrowedValueAndCopiesAreTheirOwn)
{
    auto param = std::make_unique<CCaptureParam>();
    param->GetInfoRecord().SetMax(1.0);
    param->SetValue(0.8);
    CParamInfo assigned;
    {
        CRecordingListener info(param->GetObjectInfo().GetEventProvider(), [&] { return param->GetValue(); });
        param->GetInfoRecord().SetMax(0.5);
        param->GetInfoRecord().SetName("gain");
        EXPECT_EQ(info.GetSamples(), (std::vector<double>{0.5, 0.5}));
        assigned = param->GetInfoRecord();
        assigned.SetMax(0.1);
        EXPECT_EQ(info.GetCount(), 2);
    }
    CParamInfo copy(param->GetInfoRecord());
    param.reset();
    copy.SetMax(0.2);
    assigned.SetMax(0.2);
    EXPECT_EQ(copy.GetMax(), 0.2);
}

TEST(CaptureParamTest, TextRulesIgnoreTheUserLocale)
{
    TestSupport::CScopedLocale german("de_DE.UTF-8");
    if (!german.IsActive())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    CCaptureParam param;
    param.GetInfoRecord().CopyFrom(CParamInfo(kParamContinuous, "Gain", "dB", nullptr, nullptr, -1, 1, 0));
    CRecordingListener changed(param.GetValueChangedEventProvider());
    param.SetValueFromText("0.25");
    EXPECT_EQ(param.GetValue(), 0.25);
    std::unique_ptr<char[]> text(param.GetValueText());
    EXPECT_STREQ(text.get(), "0.25 dB");
    param.SetValueFromText("2,5"); // the comma ends the number: 2, clamped to 1
    EXPECT_EQ(param.GetValue(), 1.0);
    param.SetValueFromText("-0");
    EXPECT_EQ(param.GetValue(), 0.0);
    text.reset(param.GetValueText());
    EXPECT_STREQ(text.get(), "-0.00 dB");
    param.SetValueFromText("dB");
    EXPECT_EQ(changed.GetCount(), 3);
}

TEST(CaptureParamTest, ValueTextCarriesTheUnit)
{
    CCaptureParam param;
    param.GetInfoRecord().CopyFrom(CParamInfo(kParamContinuous, "Gain", "dB", nullptr, nullptr, -10, 10, 0));
    param.SetValue(2.256);
    std::unique_ptr<char[]> text(param.GetValueText());
    EXPECT_STREQ(text.get(), "2.26 dB");
    param.GetInfoRecord().SetUnit(nullptr);
    text.reset(param.GetValueText());
    EXPECT_STREQ(text.get(), "2.26");

    CMTCaptureParam mt;
    mt.GetInfoRecord().SetMax(10);
    mt.SetValue(20);
    EXPECT_EQ(mt.GetValue(), 10);
}

// A parameter described by a record it does not own says what the record says, converter and
// metadata included, and clamps to its range; connecting to its description's events never touches
// the record (the parameters of two instances may read records alike from two threads). A copy of
// the description shares the record's converter, as a copy of the record does.
TEST(LentInfoParamTest, ReadsTheLentRecordAndListensOnItsOwn)
{
    CParamInfo record(kParamContinuous, "Gain", "dB", "Input gain", new CParamValueToText("%.1f", false, "{value}"), -10.0, 10.0,
                      2.0);
    CMTLentInfoParam param;
    EXPECT_STREQ(param.GetInfo().GetName(), "");
    EXPECT_EQ(param.GetInfo().GetMax(), 0.0);
    ASSERT_NE(param.GetInfo().GetValueToText(), nullptr);

    param.Describe(&record);
    const IConstParamInfo& info = param.GetInfo();
    EXPECT_STREQ(info.GetName(), "Gain");
    EXPECT_STREQ(info.GetDescription(), "Input gain");
    EXPECT_STREQ(info.GetUnit(), "dB");
    EXPECT_EQ(info.GetDefault(), 2.0);
    EXPECT_EQ(info.GetValueToText(), record.GetValueToText());
    EXPECT_EQ(info.GetPositionMapper(), record.GetPositionMapper());
    EXPECT_EQ(info.GetFactory(), record.GetFactory());
    param.SetValue(20.0);
    EXPECT_EQ(param.GetValue(), 10.0);
    std::unique_ptr<char[]> text(param.GetValueText());
    EXPECT_STREQ(text.get(), "10.0 dB");
    EXPECT_EQ(CParamInfo(info).GetValueToText(), record.GetValueToText());

    CRecordingListener infoChanged(param.GetObjectInfo().GetEventProvider());
    EXPECT_FALSE(static_cast<Core::CEventProvider&>(record.GetEventProvider()).HasListeners());

    param.Describe(nullptr);
    EXPECT_STREQ(param.GetInfo().GetName(), "");
    EXPECT_EQ(param.GetValue(), 10.0);
}

TEST(CaptureStringTest, NullAndEmptyDiffer)
{
    CCaptureString text;
    EXPECT_STREQ(text.GetValue(), "");
    CRecordingListener changed(text.GetValueChangedEventProvider());
    text.SetValue(nullptr);
    EXPECT_EQ(text.GetValue(), nullptr);
    EXPECT_EQ(changed.GetCount(), 1);
    text.SetValue("");
    text.SetValue("");
    EXPECT_EQ(changed.GetCount(), 2);
    std::unique_ptr<char[]> copy(text.GetValueText());
    EXPECT_NE(copy.get(), text.GetValue());

    CMTCaptureString mt;
    EXPECT_STREQ(mt.GetValue(), "");
}

// Texts on either side of the length kept inside the object, and a part of the object's own text
// (or default) set back to it, come out whole; copies of the record keep their own default.
TEST(CaptureStringTest, TextsOfEveryLengthAndPartsOfTheirOwnSurvive)
{
    const std::string texts[] = {"", "a", std::string(22, 'b'), std::string(23, 'c'), std::string(300, 'd') + "e"};
    for (const std::string& longer : texts) {
        CCaptureString text;
        text.SetValue(longer.c_str());
        EXPECT_EQ(std::string(text.GetValue()), longer);
        const std::string tail = longer.empty() ? "" : longer.substr(1);
        text.SetValue(text.GetValue() + (longer.empty() ? 0 : 1));
        EXPECT_EQ(std::string(text.GetValue()), tail);

        CStringInfo& record = text.GetInfoRecord();
        record.SetDefault(longer.c_str());
        const CStringInfo copy(record);
        record.SetDefault(record.GetDefault() + (longer.empty() ? 0 : 1));
        EXPECT_EQ(std::string(record.GetDefault()), tail);
        EXPECT_EQ(std::string(copy.GetDefault()), longer);
        record.SetDefault(nullptr);
        EXPECT_STREQ(record.GetDefault(), "");
    }
}

TEST(CaptureCurveTest, TextIsTheRecordNameAndTextSetsNothing)
{
    CCaptureCurve curve;
    curve.GetInfoRecord().SetName("Response");
    EXPECT_EQ(curve.GetValue().Evaluate(0.3), 0.3); // the identity
    std::unique_ptr<char[]> text(curve.GetValueText());
    EXPECT_STREQ(text.get(), "Response");
    CRecordingListener changed(curve.GetValueChangedEventProvider());
    curve.SetValueFromText("x*x");
    EXPECT_EQ(changed.GetCount(), 0);

    CCaptureSurface surface;
    EXPECT_EQ(surface.GetValue().Evaluate(1, 2), 0.0); // the record's default constant
}

struct CCountingInit : ICustomPropertyInit {
    int* connects;
    int* runs;
    CCountingInit(int* c, int* r) : connects(c), runs(r) {}
    void Connect(const IConstCustomPropertyInfo* info) override { *connects += info != nullptr ? 1 : 0; }
    void Execute(IDynamicPropertyValue&) override { ++*runs; }
};
struct CInitSource : ICustomPropertyInitFactory {
    int connects = 0, runs = 0, made = 0;
    ICustomPropertyInit* CreateCustomPropertyInit() override
    {
        ++made;
        return new CCountingInit(&connects, &runs);
    }
};

TEST(CaptureCustomPropertyTest, InitializerPreparesEveryStoredClone)
{
    CInitSource source;
    CCaptureCustomProperty property(&source);
    EXPECT_NE(property.GetValue().QueryInterfaceConst(CEmptyDynamicPropertyValue::ClassId), nullptr);
    CRecordingListener changed(property.GetValueChangedEventProvider());

    Math::CConstantFunction f(1.0);
    CFunctionPropertyValue value(f);
    property.SetValue(value);
    const IDynamicPropertyValue* first = &property.GetValue();
    property.SetValue(value); // an equal clone is still stored fresh, but no event
    EXPECT_NE(&property.GetValue(), first);
    EXPECT_EQ(source.made, 1);
    EXPECT_EQ(source.connects, 1);
    EXPECT_EQ(source.runs, 2);
    EXPECT_EQ(changed.GetCount(), 1);
}

// Readers on other threads keep what they were handed while writers replace the value (ASan
// reports any read of a freed text).
TEST(MTCaptureObjectsTest, ReadersKeepTheirValueWhileOthersSet)
{
    System::CCriticalSection lock;
    CMTCaptureString text(&lock);
    CMTCaptureCurve curve(&lock);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        Math::CConstantFunction f(1.0);
        for (int i = 0; i < 2000; ++i) {
            text.SetValue(i % 2 ? "a fairly long text that needs a heap buffer" : "another text of some length");
            curve.SetValue(f);
        }
        stop = true;
    });
    size_t total = 0;
    while (!stop) {
        const char* value = text.GetValue();
        total += std::string(value).size();
        total += static_cast<size_t>(curve.GetValue().Evaluate(0.0));
        std::unique_ptr<char[]> copy(text.CopyValue());
        total += std::string(copy.get()).size();
    }
    writer.join();
    EXPECT_GT(total + 1, 0u);
}

// Threads that set a number to two values in turn: each set answers "changed" only when it
// replaced the other value, so the changes counted decide the final value. A compare and a store
// that are not one step let two threads both replace the same value.
TEST(MTCaptureObjectsTest, ConcurrentSetsEachReportTheirOwnChange)
{
    DataModel::TCaptureValueHolder<double, ParamFloatEquals, true> holder;
    ASSERT_TRUE(holder.Set(0.25));
    std::atomic<int> changes{0};
    std::atomic<int> waiting{4};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0) {
            }
            int mine = 0;
            for (int i = 0; i < 1000000; ++i)
                mine += holder.Set(i % 2 == 0 ? 0.75 : 0.25) ? 1 : 0;
            changes.fetch_add(mine);
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_GT(changes.load(), 0);
    EXPECT_EQ(holder.Get(), changes.load() % 2 == 0 ? 0.25 : 0.75);
}

// Threads that make the first set of a fresh number together, all to one value: exactly one set
// answers "changed", and later sets see the value it stored. Two sets that both take themselves
// for the first one both answer "changed".
TEST(MTCaptureObjectsTest, OneOfConcurrentFirstSetsReportsTheChange)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 10000;
    using Holder = DataModel::TCaptureValueHolder<double, ParamFloatEquals, true>;
    std::vector<std::unique_ptr<Holder>> holders;
    for (int round = 0; round < kRounds; ++round)
        holders.push_back(std::make_unique<Holder>());
    std::vector<std::atomic<int>> changes(kRounds);
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                start.arrive_and_wait();
                Holder& holder = *holders[static_cast<size_t>(round)];
                if (holder.Set(0.5))
                    changes[static_cast<size_t>(round)].fetch_add(1);
                (void)holder.Set(0.5);
            }
        });
    for (auto& thread : threads)
        thread.join();
    int wrong = 0;
    for (int round = 0; round < kRounds; ++round) {
        const Holder& holder = *holders[static_cast<size_t>(round)];
        if (changes[static_cast<size_t>(round)].load() != 1 || !holder.HasValue() || holder.Get() != 0.5)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "rounds out of " << kRounds;
}

} // namespace
