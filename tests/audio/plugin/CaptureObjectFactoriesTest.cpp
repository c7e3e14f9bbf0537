#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/plugin/CaptureObjectFactoryKinds.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "framework/math/CConstantFunction.h"
#include "tests/support/TRecordVector.h"
#include "tests/support/WaitFor.h"

namespace Vesk::Audio::Plugin {
namespace {

using namespace DataModel::Objects;

template <class CInfo, class IInfo>
using CInfos = TestSupport::TRecordVector<CInfo, IInfo>;

// Counts the curves alive, so that a test sees when a replaced one is destroyed.
std::atomic<int> g_liveCurves{0};
class CCountedCurve : public Math::CConstantFunction {
public:
    explicit CCountedCurve(double value) : CConstantFunction(value) { ++g_liveCurves; }
    CCountedCurve(const CCountedCurve& other) : CCountedCurve(other.Evaluate(0.0)) {}
    ~CCountedCurve() override { --g_liveCurves; }
    Math::IFunction* Clone() const override { return new CCountedCurve(*this); }
};

std::atomic<int> g_liveValues{0};
class CCountedValue : public CEmptyDynamicPropertyValue {
public:
    CCountedValue() { ++g_liveValues; }
    CCountedValue(const CCountedValue&) : CCountedValue() {}
    ~CCountedValue() override { --g_liveValues; }
    IDynamicPropertyValue* Clone() const override { return new CCountedValue(*this); }
};

struct CCountingListener : Core::ICommand {
    void Execute() override { ++count; }
    std::atomic<int> count{0};
};

TEST(CaptureObjectFactories, StringInputsChangeOnlyOnADifferentText)
{
    CInfos<CStringInfo, IConstStringInfo> infos(1);
    infos.Record(0).SetDefault("abc");
    System::CCriticalSection lock;
    CStringInputFactories factories(infos, &lock);
    auto& factory = factories.GetFactory(0);
    CCountingListener changed;
    factory.GetValueChangedEventProvider().AddListener(&changed);
    factory.ClearChanged();

    factory.SetValue("abc");
    EXPECT_EQ(0, changed.count);
    EXPECT_FALSE(factory.IsChanged());
    factory.SetValue("");
    factory.SetValue(nullptr);
    EXPECT_EQ(2, changed.count) << "\"\" to null is a change";
    EXPECT_EQ(nullptr, factory.CreateValue());
    factory.SetValue(nullptr);
    EXPECT_EQ(2, changed.count);
    factory.SetValueFromText("xyz");
    std::unique_ptr<char[]> copy(factories.GetAt(0).CreateValue());
    EXPECT_STREQ("xyz", copy.get());
    EXPECT_TRUE(factory.IsChanged());
    factory.EndCapture();
    EXPECT_FALSE(factory.IsCapturing());
    factory.GetValueChangedEventProvider().RemoveListenerRef(changed);
}

TEST(CaptureObjectFactories, AReaderKeepsAReplacedCurveUntilItReleasesIt)
{
    {
        CInfos<CCurveInfo, IConstCurveInfo> infos(2);
        infos.Record(0).SetDefaultFunction(CCountedCurve(1.0));
        System::CCriticalSection lock;
        CCurveInputFactories factories(infos, &lock);
        auto& factory = factories.GetFactory(0);

        auto* held = factory.AcquireCurrentItem();
        factory.SetValue(CCountedCurve(2.0));
        factory.SetValue(CCountedCurve(3.0));
        EXPECT_EQ(1.0, held->GetConst().Evaluate(0.0)) << "still valid after two replacements";
        EXPECT_EQ(1, factory.GetRetiredCount()) << "the unheld curve went at once";
        held->Release();
        EXPECT_EQ(1, factory.GetRetiredCount()) << "a reader's release destroys nothing";
        factory.CollectGarbage();
        EXPECT_EQ(0, factory.GetRetiredCount());

        // Readers on another thread against a setting thread.
        std::atomic<bool> stop{false};
        std::atomic<int> reads{0};
        std::thread reader([&] {
            while (!stop.load()) {
                auto* item = factory.AcquireCurrentItem();
                EXPECT_GE(item->GetConst().Evaluate(0.0), 3.0);
                item->Release();
                ++reads;
            }
        });
        for (int i = 0; i < 2000 || reads.load() < 100; ++i)
            factory.SetValue(CCountedCurve(4.0 + i));
        stop.store(true);
        reader.join();
        factory.CollectGarbage();
        EXPECT_EQ(0, factory.GetRetiredCount());
    }
    EXPECT_EQ(0, g_liveCurves.load()) << "everything destroyed with the factories and the records";
}

TEST(CaptureObjectFactories, RestrictedCleanUpDestroysNothingOfAnotherThread)
{
    CInfos<CCurveInfo, IConstCurveInfo> infos(1);
    infos.Record(0).SetDefaultFunction(CCountedCurve(0.0));
    System::CCriticalSection lock;
    CCurveInputFactories factories(infos, &lock);
    auto& factory = factories.GetFactory(0);
    factory.SetCleanupThread();
    const int before = g_liveCurves.load();

    std::atomic<bool> done{false};
    std::thread other([&] {
        for (int i = 0; i < 50; ++i)
            factory.SetValue(CCountedCurve(i));
        factory.CollectGarbage();
        done.store(true);
    });
    ASSERT_TRUE(TestSupport::WaitFor([&] { return done.load(); }));
    other.join();
    EXPECT_EQ(50, factory.GetRetiredCount());
    EXPECT_EQ(before + 50, g_liveCurves.load());
    factory.CollectGarbage();
    EXPECT_EQ(0, factory.GetRetiredCount());
    EXPECT_EQ(before, g_liveCurves.load());
}

TEST(CaptureObjectFactories, AdoptingAnEqualValueDestroysIt)
{
    CInfos<CCustomPropertyInfo, IConstCustomPropertyInfo> infos(1);
    infos.Record(0).SetDefault(CCountedValue());
    System::CCriticalSection lock;
    {
        CCustomPropertyInputFactories factories(infos, &lock);
        auto& factory = factories.GetFactory(0);
        CCountingListener changed;
        factory.GetValueChangedEventProvider().AddListener(&changed);
        const int before = g_liveValues.load();
        factory.AdoptValue(new CCountedValue());
        EXPECT_EQ(before, g_liveValues.load()) << "destroyed in the same call";
        EXPECT_EQ(0, changed.count);

        std::thread([&] { factory.SetCleanupThread(); }).join();
        factory.AdoptValue(new CCountedValue());
        EXPECT_EQ(before + 1, g_liveValues.load()) << "kept for the clean-up thread";
        EXPECT_EQ(1, factory.GetRetiredCount());
        factory.GetValueChangedEventProvider().RemoveListenerRef(changed);
    }
    EXPECT_EQ(1, g_liveValues.load()) << "only the record's default is left";
}

TEST(CaptureObjectFactories, OutputsHoldTheDSPsObjectsAndNotifyEverySet)
{
    CInfos<CStringInfo, IConstStringInfo> infos(2);
    const char* dspTexts[] = {nullptr, "out"};
    System::CCriticalSection lock;
    CStringOutputFactories factories(
        infos, [&](int i) { return dspTexts[i]; }, &lock);
    EXPECT_EQ(nullptr, factories.GetAt(0).CreateValue());
    auto& factory = factories.GetFactory(1);
    CCountingListener changed;
    factory.GetValueChangedEventProvider().AddListener(&changed);
    factory.NotifyIfChanged();
    EXPECT_EQ(1, changed.count);
    EXPECT_FALSE(factory.IsChanged());
    factory.SetValue("out");
    EXPECT_EQ(2, changed.count) << "an equal value still notifies";
    EXPECT_TRUE(factory.IsChanged());

    CInfos<CCurveInfo, IConstCurveInfo> curveInfos(1);
    CCountedCurve dspCurve(5.0);
    const int before = g_liveCurves.load();
    {
        CCurveOutputFactories curves(
            curveInfos, [&](int) { return &dspCurve; }, &lock);
        std::unique_ptr<Math::IFunction> copy(curves.GetAt(0).CreateValue());
        EXPECT_EQ(5.0, copy->Evaluate(0.0));
        EXPECT_NE(&dspCurve, copy.get());
    }
    EXPECT_EQ(before, g_liveCurves.load()) << "the DSP's curve is left alone";
    factory.GetValueChangedEventProvider().RemoveListenerRef(changed);
}

// A DSP core frees its previous output value when it writes the next one, before the refresh that
// compares them: the factory neither reads the freed value nor loses the new one.
TEST(CaptureObjectFactories, OutputsRefreshAfterTheDSPFreedItsPreviousValue)
{
    System::CCriticalSection lock;
    CCountingListener holder;
    auto dspText = std::make_unique<std::string>("linking");
    CInfos<CStringInfo, IConstStringInfo> infos(1);
    CStringOutputFactories texts(
        infos, [&](int) { return dspText->c_str(); }, &lock);
    auto& text = texts.GetFactory(0);
    text.GetHolderChangedEventProvider().AddListener(&holder);
    const struct {
        const char* next;
        int holderCount;
    } steps[] = {{"linking", 0}, {"connected", 1}, {"connected", 1}, {"", 2}};
    for (const auto& step : steps) {
        dspText = std::make_unique<std::string>(step.next);
        text.RefreshLocked(dspText->c_str());
        EXPECT_EQ(step.holderCount, holder.count.load()) << step.next;
        std::unique_ptr<char[]> copy(text.CreateValue());
        EXPECT_STREQ(step.next, copy.get());
    }
    text.RefreshLocked(nullptr);
    EXPECT_EQ(nullptr, text.CreateValue());
    EXPECT_EQ(3, holder.count.load()) << "\"\" to null is a change";
    text.GetHolderChangedEventProvider().RemoveListenerRef(holder);
    holder.count = 0;

    CInfos<CCustomPropertyInfo, IConstCustomPropertyInfo> propertyInfos(1);
    auto dspValue = std::make_unique<CCountedValue>();
    CCustomPropertyOutputFactories properties(
        propertyInfos, [&](int) { return dspValue.get(); }, &lock);
    auto& property = properties.GetFactory(0);
    property.GetHolderChangedEventProvider().AddListener(&holder);
    dspValue = std::make_unique<CCountedValue>();
    property.RefreshLocked(dspValue.get());
    EXPECT_EQ(1, holder.count.load()) << "another object is a change";
    property.RefreshLocked(dspValue.get());
    EXPECT_EQ(1, holder.count.load());
    property.RefreshLocked(nullptr);
    property.GetHolderChangedEventProvider().RemoveListenerRef(holder);
}

} // namespace
} // namespace Vesk::Audio::Plugin
