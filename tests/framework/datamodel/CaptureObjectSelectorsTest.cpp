/*
 * Tests selectors, which stand in for one object out of a list and pass on its value, record and
 * capture state to their own listeners. SetSelectedIndex limits the request, moves the links to
 * the new target and announces only what changed; without a target the selector answers with
 * fallback values. Later tests fill the list by identifier through connect commands and drive the
 * index through a parameter, with a flag that tells whether the target is valid. The selector does
 * not own its targets, so it has to be destroyed or disconnected before they go.
 */
#include "framework/datamodel/CaptureObjectSelectors.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/datamodel/TConnectCommand.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "tests/support/WaitFor.h"
#include "tests/support/datamodel/CFakeSkinModel.h"
#include "tests/support/datamodel/CRecordingListener.h"
#include "tests/support/datamodel/FakeModelObjects.h"

namespace Vesk::DataModel {
namespace {

using Objects::CCaptureParam;
using Objects::CParamInfo;
using TestSupport::CRecordingListener;

// Collects begin, end and value notifications in a single list, so a test can check their order
// across three providers. The providers hold references to the entries inside the log, so it has
// to stay in place and be destroyed before the capture and provider it watches.
class CEventLog {
public:
    explicit CEventLog(const Core::IConstCapture& capture, Core::IEventProvider& values)
        : m_begin(*this, "begin"), m_end(*this, "end"), m_value(*this, "value"), m_capture(capture), m_values(values)
    {
        capture.GetBeginCaptureEventProvider().AddListenerRef(m_begin);
        capture.GetEndCaptureEventProvider().AddListenerRef(m_end);
        values.AddListenerRef(m_value);
    }
    ~CEventLog()
    {
        // Unlinks in the destructor body, before the entries themselves are destroyed, so that no
        // provider is left with a dead listener.
        m_capture.GetBeginCaptureEventProvider().RemoveListenerRef(m_begin);
        m_capture.GetEndCaptureEventProvider().RemoveListenerRef(m_end);
        m_values.RemoveListenerRef(m_value);
    }
    std::vector<std::string> events;

private:
    struct CEntry : Core::ICommand {
        CEntry(CEventLog& log, const char* text) : log(log), text(text) {}
        void Execute() override { log.events.emplace_back(text); }
        CEventLog& log;
        const char* text;
    };
    CEntry m_begin, m_end, m_value;
    const Core::IConstCapture& m_capture;
    Core::IEventProvider& m_values;
};

// Gives the parameters the maximums 10, 20 and 30 and the values 1, 2 and 3, so a single value or
// maximum tells which one is selected.
struct CParams {
    CParams()
    {
        for (int i = 0; i < 3; ++i) {
            params[i].GetInfoRecord().CopyFrom(
                CParamInfo(Objects::kParamContinuous, "p", nullptr, nullptr, nullptr, 0.0, 10.0 * (i + 1), 1.0));
            params[i].SetValue(i + 1.0);
        }
    }
    CCaptureParam params[3];
};

TEST(CaptureObjectSelectorsTest, SwitchingAndClampingTable)
{
    CParams objects;
    auto selector = std::make_unique<CParamSelector>();
    for (auto& param : objects.params)
        selector->AddObject(&param);
    CEventLog log(*selector, selector->GetValueChangedEventProvider());

    struct CStep {
        int request;
        int stored;
        bool valid;
        double value;
        std::vector<std::string> events;
    };
    // With three entries the stored index runs from -1 to 3, and both ends mean that nothing is
    // selected: 7 is stored as 3 and -5 as -1. A value event comes only when the stored index
    // changes, so asking for 1 twice, or for 3 after 7, is silent.
    const CStep steps[] = {
        {1, 1, true, 2.0, {"value"}}, {1, 1, true, 2.0, {}},           {7, 3, false, 0.0, {"value"}},
        {3, 3, false, 0.0, {}},       {-5, -1, false, 0.0, {"value"}}, {2, 2, true, 3.0, {"value"}},
    };
    for (const CStep& step : steps) {
        SCOPED_TRACE(step.request);
        log.events.clear();
        selector->SetSelectedIndex(step.request);
        EXPECT_EQ(selector->GetSelectedIndex(), step.stored);
        EXPECT_EQ(selector->IsTargetValid(), step.valid);
        EXPECT_EQ(selector->GetValue(), step.value);
        EXPECT_EQ(log.events, step.events);
    }
    // The record mirrors the selected one; nothing selected: the starting record.
    EXPECT_EQ(selector->GetInfo().GetMax(), 30.0);
    selector->SetSelectedIndex(-1);
    EXPECT_EQ(selector->GetInfo().GetMax(), 0.0);
    EXPECT_EQ(selector->GetInfo().GetValueType(), Objects::kParamContinuous);
    EXPECT_STREQ(selector->GetInfo().GetName(), "");
    EXPECT_EQ(selector->GetValueText(), nullptr);

    // Writes go to the selected object only.
    selector->SetValue(5.0);
    // The 5 above was written with nothing selected and is dropped: the checks below find 6 in the
    // first object and the old 2 in the second.
    selector->SetSelectedIndex(0);
    selector->SetValue(6.0);
    EXPECT_EQ(objects.params[0].GetValue(), 6.0);
    EXPECT_EQ(objects.params[1].GetValue(), 2.0);
    // The selected record's changes are copied at once (one notification).
    CRecordingListener infoChanges(selector->GetInfo().GetEventProvider());
    objects.params[0].GetInfoRecord().SetMax(99.0);
    EXPECT_EQ(selector->GetInfo().GetMax(), 99.0);
    EXPECT_EQ(infoChanges.GetCount(), 1);
    // This object is not selected, so a change to its record must not reach the selector's
    // listeners.
    objects.params[2].GetInfoRecord().SetMax(77.0);
    EXPECT_EQ(infoChanges.GetCount(), 1);
}

TEST(CaptureObjectSelectorsTest, CaptureStateAcrossSwitches)
{
    CParams objects;
    auto selector = std::make_unique<CParamSelector>();
    for (auto& param : objects.params)
        selector->AddObject(&param);
    // The first and the last object are capturing and the middle one is not, so the switches below
    // cover leaving a capture, entering one and moving between two.
    objects.params[0].BeginCapture();
    objects.params[2].BeginCapture();
    struct CCase {
        int from;
        int to;
        std::vector<std::string> events;
    };
    // The value change falls inside the gesture: it comes before the end when a capturing object
    // is left, and after the begin when one is entered. From 0 to 2 both are capturing, so the
    // selector's own capture goes on and neither begin nor end is raised.
    const CCase cases[] = {
        {0, 1, {"value", "end"}},
        {1, 0, {"begin", "value"}},
        {0, 2, {"value"}},
    };
    for (const CCase& entry : cases) {
        selector->SetSelectedIndex(entry.from);
        // Made after the starting index is set, so it records only the switch under test.
        CEventLog log(*selector, selector->GetValueChangedEventProvider());
        selector->SetSelectedIndex(entry.to);
        EXPECT_EQ(log.events, entry.events) << entry.from << " -> " << entry.to;
    }
    // Relayed: the selected object's own end reaches the selector's listeners.
    CEventLog log(*selector, selector->GetValueChangedEventProvider());
    // The last case left index 2 selected, so this is the end of the current target's capture.
    objects.params[2].EndCapture();
    EXPECT_EQ(log.events, (std::vector<std::string>{"end"}));
}

TEST(CaptureObjectSelectorsTest, DisconnectAndDestructionAreSilent)
{
    CParams objects;
    auto selector = std::make_unique<CParamSelector>();
    for (auto& param : objects.params)
        selector->AddObject(&param);
    selector->SetSelectedIndex(1);
    objects.params[1].BeginCapture();
    {
        CEventLog log(*selector, selector->GetValueChangedEventProvider());
        // The target is still capturing at this point. The selector stops reporting a capture
        // without raising an end, unlike a switch to an object that is not capturing.
        selector->Disconnect();
        EXPECT_TRUE(log.events.empty());
    }
    EXPECT_FALSE(selector->IsCapturing());
    EXPECT_EQ(selector->GetSelectedIndex(), -1);
    EXPECT_FALSE(selector->IsTargetValid());
    EXPECT_EQ(selector->GetValue(), 1.0); // the last selected record's default stays
    objects.params[1].SetValue(4.0);
    objects.params[1].EndCapture();

    // Destroying a selector that still has a capturing object selected notifies nothing.
    auto other = std::make_unique<CConstParamSelector>();
    other->AddObject(&objects.params[0]);
    other->SetSelectedIndex(0);
    objects.params[0].BeginCapture();
    CRecordingListener values;
    CRecordingListener ends;
    other->GetValueChangedEventProvider().AddListenerRef(values);
    other->GetEndCaptureEventProvider().AddListenerRef(ends);
    // Both listeners are still registered, so an event raised during destruction would be counted.
    other.reset();
    EXPECT_EQ(values.GetCount(), 0);
    EXPECT_EQ(ends.GetCount(), 0);
    objects.params[0].SetValue(5.0); // no longer linked
}

// Reads the record's "locked" value, or gives -1 if the record has no metadata or the metadata has
// no such item. Each call creates a new item, which is owned and released here.
double LockedOf(const IConstObjectInfo& info)
{
    const Runtime::IClonableNamedObjectsFactory* metadata = info.GetFactory();
    if (metadata == nullptr)
        return -1.0;
    // The type id asked for and the cast name the same interface; changing one without the other
    // would make the cast invalid.
    std::unique_ptr<IConstCaptureParam> item(static_cast<IConstCaptureParam*>(
        metadata->CreateNamedObject("locked", Runtime::TTypeInfo<IConstCaptureParam>::Id(), nullptr)));
    return item ? item->GetValue() : -1.0;
}

// The selector's record keeps the last selection's metadata after a disconnect; it must stay
// readable once that object is gone, also from another thread (metadata items are thread-safe).
TEST(CaptureObjectSelectorsTest, RecordMetadataOutlivesTheSelectedObject)
{
    // Declared outside the block so that it outlives both the metadata and the parameter.
    CParamSelector selector;
    {
        Objects::CMTSharedMetadata metadata;
        metadata.AddLockedMetadata(1.0);
        auto param = std::make_unique<CCaptureParam>();
        param->GetInfoRecord().CopyFrom(
            CParamInfo(Objects::kParamContinuous, "p", nullptr, nullptr, nullptr, 0.0, 1.0, 0.0, nullptr, &metadata));
        selector.AddObject(param.get());
        selector.SetSelectedIndex(0);
        EXPECT_EQ(LockedOf(selector.GetInfo()), 1.0);
        selector.Disconnect();

        std::atomic<bool> reading{false};
        std::atomic<int> reads{0};
        std::thread reader([&] {
            // The flag holds back the reset below until the reader has started, so that the
            // repeated reads can overlap with the parameter's destruction.
            reading = true;
            while (reads.load() < 1000) {
                EXPECT_EQ(LockedOf(selector.GetInfo()), 1.0);
                ++reads;
            }
        });
        ASSERT_TRUE(TestSupport::WaitFor([&] { return reading.load(); }));
        param.reset();
        reader.join();
    }
    // The metadata and the parameter are both gone by now, and the record still answers from what
    // it kept.
    EXPECT_EQ(LockedOf(selector.GetInfo()), 1.0);
    EXPECT_STREQ(selector.GetInfo().GetName(), "p");
}

TEST(CaptureObjectSelectorsTest, StartingValuesOfTheKinds)
{
    CConstStringSelector strings;
    // With nothing selected the string is empty rather than null, unlike GetValueText of the
    // property selector below.
    ASSERT_NE(strings.GetValue(), nullptr);
    EXPECT_STREQ(strings.GetValue(), "");
    CCustomPropertySelector properties;
    // GetValue returns a reference and so needs an object even without a target; a placeholder of
    // this type fills in.
    EXPECT_NE(dynamic_cast<const Objects::CEmptyDynamicPropertyValue*>(&properties.GetValue()), nullptr);
    EXPECT_EQ(properties.GetValueText(), nullptr);
    // A null entry selects nothing.
    Objects::CCaptureString text("x");
    CStringSelector writable;
    writable.AddObject(nullptr);
    writable.AddObject(&text);
    // A null entry still takes up a position: the text is at index 1, and index 0 is in range but
    // has no valid target, so writing "y" changes nothing.
    writable.SetSelectedIndex(0);
    EXPECT_FALSE(writable.IsTargetValid());
    writable.SetValue("y");
    EXPECT_STREQ(text.GetValue(), "x");
    writable.SetSelectedIndex(1);
    writable.SetValueFromText("z");
    EXPECT_STREQ(writable.GetValue(), "z");
}

TEST(CaptureObjectSelectorsTest, LinkPhaseLogsExactTexts)
{
    CParams objects;
    Objects::CCaptureString text;
    auto first = TestSupport::MakeParamObject(objects.params[0]);
    auto third = TestSupport::MakeParamObject(objects.params[2]);
    auto wrong = TestSupport::MakeStringObject(text);
    TestSupport::CFakeSkinModel model;
    model.AddObject("first", first.get());
    model.AddObject("third", third.get());
    model.AddObject("text", wrong.get());

    // A missing object or one of the wrong type fails the command and is logged only when it is
    // required. When it is optional, Execute returns true and the log stays empty.
    for (const bool required : {true, false}) {
        SCOPED_TRACE(required);
        model.log.clear();
        CConstParamSelector selector;
        using CCommand = AppEngine::TConnectCommand<CConstParamSelector, IConstCaptureParam, TestSupport::CFakeSkinModel>;
        std::vector<bool> results;
        for (const char* id : {"first", "missing", "text", "third"})
            results.push_back(CCommand(&model, &selector, &CConstParamSelector::AddObject, id, required).Execute());
        EXPECT_EQ(results, (std::vector<bool>{true, !required, !required, true}));
        // The third identifier lands where the failed ones would have been.
        selector.SetSelectedIndex(1);
        // Index 1 gives the third object's value of 3, so neither failed lookup left a null entry
        // in the list.
        EXPECT_EQ(selector.GetValue(), 3.0);
        if (required) {
            EXPECT_EQ(model.log, (std::vector<std::string>{"missing: Unknown identifier (object does not exist).",
                                                           "text: Unknown read only parameter identifier (wrong object type)."}));
        } else {
            EXPECT_TRUE(model.log.empty());
        }
    }
    model.log.clear();
    CParamSelector writable;
    AppEngine::TConnectCommand<CParamSelector, ICaptureParam, TestSupport::CFakeSkinModel> command(
        &model, &writable, &CParamSelector::AddObject, "text", true);
    EXPECT_FALSE(command.Execute());
    // The text follows the interface being connected: the writable one says "parameter", while the
    // read-only one above said "read only parameter".
    EXPECT_EQ(model.log, (std::vector<std::string>{"text: Unknown parameter identifier (wrong object type)."}));
}

TEST(CaptureObjectSelectorsTest, IndexParameterAndTargetFlag)
{
    CParams objects;
    CConstParamSelector selector;
    selector.AddObject(&objects.params[0]);
    selector.AddObject(nullptr);
    selector.AddObject(&objects.params[2]);
    // The parameter reads and writes the selector's index through the two member functions, so
    // setting its value switches the selection.
    TSelectorIndexParam<CConstParamSelector> index(&selector, &CConstParamSelector::GetSelectedIndex,
                                                   &CConstParamSelector::SetSelectedIndex, nullptr, nullptr);
    // Minimum -1, maximum L - 1, default 0, integer.
    index.GetInfoRecord().CopyFrom(CParamInfo(Objects::kParamInteger, "sel", nullptr, nullptr, nullptr, -1.0, 2.0, 0.0));
    // The flag takes the index parameter's change event as its trigger, so it is declared after
    // that parameter and destroyed before it.
    CSelectorTargetFlag valid(&selector, &CConstParamSelector::IsTargetValid, &index.GetValueChangedEventProvider(), &index);
    CRecordingListener flagChanges(valid.GetValueChangedEventProvider());
    struct {
        const char* text;
        double value;
        int stored;
        double flag;
    } const cases[] = {{nullptr, 2.9, 2, 1.0}, {"5", 0.0, 2, 1.0}, {"-3", 0.0, -1, 0.0}, {nullptr, 1.0, 1, 0.0}};
    // 2.9 is stored as 2, "5" is limited to the maximum of 2 and "-3" to the minimum of -1. Index
    // 1 is within the range but holds the null entry, so the flag is 0 there as well.
    for (const auto& entry : cases) {
        if (entry.text != nullptr)
            index.SetValueFromText(entry.text);
        else
            index.SetValue(entry.value);
        EXPECT_EQ(selector.GetSelectedIndex(), entry.stored);
        EXPECT_EQ(valid.GetValue(), entry.flag);
    }
    // Four writes give four notifications although the flag reads 1, 1, 0, 0, so they are not
    // limited to changes of the flag's value.
    EXPECT_EQ(flagChanges.GetCount(), 4);
}

} // namespace
} // namespace Vesk::DataModel
