#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/plugin/CaptureObjectFactoryKinds.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"
#include "framework/math/CConstantFunction.h"
#include "tests/support/RunWithWatchdog.h"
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

// A value whose destruction runs a hook (kept by its copies): a slot's plug-in that, as it goes,
// waits for work on another thread. Values of different ids differ.
class CHookedValue : public virtual IDynamicPropertyValue {
public:
    CHookedValue(int id, const std::function<void()>* hook) : m_id(id), m_hook(hook) {}
    CHookedValue(const CHookedValue& other) : CHookedValue(other.m_id, other.m_hook) {}
    CHookedValue& operator=(const CHookedValue&) = delete;
    ~CHookedValue() override { (*m_hook)(); }
    void* GetMember(const char*) override { return nullptr; }
    const void* GetMember(const char*) const override { return nullptr; }
    IDynamicPropertyValue* Clone() const override { return new CHookedValue(*this); }
    bool Equals(const IDynamicPropertyValue& other) const override
    {
        const auto* hooked = dynamic_cast<const CHookedValue*>(&other);
        return hooked != nullptr && hooked->m_id == m_id;
    }
    const char* GetTypeId() const override { return "{E5C0A9D1-4C4B-4F0E-9D43-7B1B3B0E4A11}"; }
    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }

private:
    int m_id;
    const std::function<void()>* m_hook;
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

// A capture tells the listeners of the factory it runs on, once at its begin and once at its end,
// whether they registered before the capture began or during it.
TEST(CaptureObjectFactories, CaptureListenersHearEachBeginAndEndOnce)
{
    CInfos<CStringInfo, IConstStringInfo> infos(2);
    System::CCriticalSection lock;
    CStringInputFactories inputs(infos, &lock);
    const char* dspTexts[] = {"a", "b"};
    CStringOutputFactories outputs(
        infos, [&](int i) { return dspTexts[i]; }, &lock);
    Core::ICapture* objects[] = {&inputs.GetFactory(0), &inputs.GetFactory(1), &outputs.GetFactory(0), &outputs.GetFactory(1)};
    for (Core::ICapture* object : objects) {
        object->BeginCapture();
        CCountingListener begun, ended;
        object->GetBeginCaptureEventProvider().AddListener(&begun);
        object->GetEndCaptureEventProvider().AddListener(&ended);
        object->EndCapture();
        object->EndCapture();
        object->BeginCapture();
        object->BeginCapture();
        object->EndCapture();
        EXPECT_EQ(1, begun.count);
        EXPECT_EQ(2, ended.count);
        EXPECT_FALSE(object->IsCapturing());
        object->GetBeginCaptureEventProvider().RemoveListenerRef(begun);
        object->GetEndCaptureEventProvider().RemoveListenerRef(ended);
    }
    // The other factories' providers are apart.
    CCountingListener other;
    inputs.GetFactory(1).GetBeginCaptureEventProvider().AddListener(&other);
    inputs.GetFactory(0).BeginCapture();
    outputs.GetFactory(1).BeginCapture();
    EXPECT_EQ(0, other.count);
    inputs.GetFactory(1).GetBeginCaptureEventProvider().RemoveListenerRef(other);
}

// The factories describe themselves by the records they were built from, not by copies of them;
// they hear of no change of those records, and read blanks once the records are forgotten.
TEST(CaptureObjectFactories, FactoriesReadTheirRecordsUntilTheyAreForgotten)
{
    CInfos<CCurveInfo, IConstCurveInfo> curves(1);
    curves.Record(0).SetName("Shape");
    curves.Record(0).SetDescription("The shape");
    curves.Record(0).SetXInfo(CParamInfo(kParamContinuous, "Input", "dB", "", nullptr, -60.0, 0.0, -20.0));
    curves.Record(0).SetDefaultFunction(Math::CConstantFunction(0.25));
    CInfos<CCustomPropertyInfo, IConstCustomPropertyInfo> properties(1);
    properties.Record(0).SetName("Slot");
    CCurveInputFactories curveFactories(curves, nullptr);
    CCustomPropertyInputFactories propertyFactories(properties, nullptr);
    const IConstCurveInfo& curve = curveFactories.GetFactory(0).GetInfo();
    const IConstCustomPropertyInfo& property = propertyFactories.GetFactory(0).GetInfo();

    EXPECT_EQ(curves.GetAt(0).GetName(), curve.GetName());
    EXPECT_EQ(curves.GetAt(0).GetDescription(), curve.GetDescription());
    EXPECT_EQ(&curves.GetAt(0).GetXInfo(), &curve.GetXInfo());
    EXPECT_EQ(&curves.GetAt(0).GetDefaultFunction(), &curve.GetDefaultFunction());
    EXPECT_EQ(properties.GetAt(0).GetName(), property.GetName());
    EXPECT_EQ(&properties.GetAt(0).GetDefault(), &property.GetDefault());
    EXPECT_NE(&curves.GetAt(0).GetEventProvider(), &curve.GetEventProvider());
    CInfos<CStringInfo, IConstStringInfo> texts(1);
    texts.Record(0).SetName("Status");
    CStringOutputFactories textFactories(
        texts, [](int) { return "idle"; }, nullptr);
    const IConstStringInfo& text = textFactories.GetFactory(0).GetInfo();
    EXPECT_EQ(texts.GetAt(0).GetName(), text.GetName());

    curveFactories.ForgetRecords();
    propertyFactories.ForgetRecords();
    textFactories.ForgetRecords();
    EXPECT_STREQ("", curve.GetName());
    EXPECT_STREQ("", curve.GetXInfo().GetName());
    EXPECT_STREQ("", property.GetName());
    EXPECT_STREQ("", text.GetName());
    const std::unique_ptr<Math::IFunction> value(curveFactories.GetFactory(0).CreateValue());
    EXPECT_DOUBLE_EQ(0.25, value->Evaluate(0.0)) << "the value stays";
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

// Destroying a replaced value may wait for another thread that is itself collecting the same
// factory or reading its outputs: every path that lets a value go does so with no lock held.
TEST(CaptureObjectFactories, ValuesAreDestroyedWithNoFactoryLockHeld)
{
    TestSupport::RunWithWatchdog("destroying values that wait for another thread", [] {
        std::function<void()> waitForOtherThread = [] {};
        System::CCriticalSection lock;
        CInfos<CCustomPropertyInfo, IConstCustomPropertyInfo> infos(1);
        CCustomPropertyInputFactories inputs(infos, &lock);
        auto& input = inputs.GetFactory(0);
        const CHookedValue dspValue(0, &waitForOtherThread);
        CCustomPropertyOutputFactories outputs(
            infos, [&](int) { return &dspValue; }, &lock);
        auto& output = outputs.GetFactory(0);
        std::vector<CHookedValue> values;
        values.reserve(9);
        for (int id = 1; id <= 9; ++id)
            values.emplace_back(id, &waitForOtherThread);
        const auto value = [&](int id) -> const CHookedValue& { return values[static_cast<std::size_t>(id - 1)]; };
        std::atomic<int> destroyed{0};
        waitForOtherThread = [&] {
            bool externalFree = false;
            std::thread([&] {
                input.CollectGarbage();
                externalFree = lock.TryLock();
                if (externalFree)
                    lock.Unlock();
            }).join();
            EXPECT_TRUE(externalFree);
            ++destroyed;
        };

        input.SetValue(value(1));
        input.SetValue(value(2));
        EXPECT_EQ(1, destroyed.load()) << "a set lets the replaced value go";
        input.AdoptValue(value(3).Clone());
        input.AdoptValue(value(3).Clone());
        EXPECT_EQ(3, destroyed.load()) << "an adoption lets go of the replaced value and of an equal one";
        auto* held = input.AcquireCurrentItem();
        input.SetValue(value(4));
        held->Release();
        input.CollectGarbage();
        EXPECT_EQ(4, destroyed.load()) << "a collection lets go of a value its reader has released";

        output.SetValue(value(5));
        output.SetValue(value(6));
        EXPECT_EQ(5, destroyed.load()) << "an output's set lets its previous owned value go";
        {
            std::lock_guard<System::CCriticalSection> refresh(lock);
            output.RefreshLocked(&dspValue);
        }
        output.NotifyIfChanged();
        EXPECT_EQ(6, destroyed.load()) << "a refresh leaves the owned value it replaced to the notification";
        output.SetValue(value(7));
        {
            std::lock_guard<System::CCriticalSection> refresh(lock);
            output.RefreshLocked(nullptr);
        }
        output.SetValue(value(8));
        EXPECT_EQ(7, destroyed.load()) << "a set lets go of what the refresh before it left";
        waitForOtherThread = [] {};
    });
}

} // namespace
} // namespace Vesk::Audio::Plugin
