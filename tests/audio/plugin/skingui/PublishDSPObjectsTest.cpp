#include "audio/plugin/skingui/PublishDSPObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/plugin/CGUIConnections.h"
#include "audio/plugin/midicontrol/CMIDIController.h"
#include "framework/appengine/model/CSkinModelExposure.h"
#include "framework/core/core/TValue.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/appengine/SkinModelTestKit.h"

namespace Vesk::Audio::Plugin {
namespace {

using DataModel::ICaptureParam;
using DataModel::IConstCaptureParam;

// Input parameters held by the test.
class CParamList : public CMIDIControl::CInputParams {
public:
    explicit CParamList(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_params.push_back(std::make_unique<DataModel::Objects::CCaptureParam>());
            m_params.back()->GetInfoRecord().SetName(("Param " + std::to_string(i)).c_str());
            m_params.back()->GetInfoRecord().SetMax(1.0);
        }
    }
    int GetCount() const override { return static_cast<int>(m_params.size()); }
    const DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>& GetAt(int index) const override
    {
        return *m_params[static_cast<std::size_t>(index)];
    }
    DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>& GetAt(int index) override
    {
        return *m_params[static_cast<std::size_t>(index)];
    }

private:
    std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> m_params;
};

struct CPublishFixture : AppEngine::Testing::SModelFixture {
    explicit CPublishFixture(int inputs = 4) : params(inputs), controller(inputs, 0)
    {
        latency.SetValue(64);
        connections.latency = &latency;
        connections.sampleRate = &sampleRate;
        connections.params = &params;
        connections.midiController = &controller;
    }
    // The model's objects point at the core objects below: it goes first.
    ~CPublishFixture() { model.reset(); }
    Core::TValue<int> latency;
    Core::TValue<double> sampleRate;
    CParamList params;
    CMIDIController controller;
    CGUIConnections connections;
};

TEST(PublishDSPObjects, AFilterMakesExactlyWhatItWantsAndTheLastMessage)
{
    CPublishFixture f;
    AppEngine::CSkinModelExposure wanted(false);
    wanted.Add("dsp.latency");
    PublishDSPObjects(f.connections, *f.model, &wanted, CDSPObjectCommands{}, false);
    EXPECT_EQ(f.Names(), (std::set<std::string>{"dsp.latency", "midi.last_message"}));
    auto* latency = f.Face<IConstCaptureParam>("dsp.latency");
    ASSERT_NE(latency, nullptr);
    EXPECT_STREQ(latency->GetInfo().GetName(), "Latency");
    EXPECT_EQ(latency->GetInfo().GetMax(), 2147483647.0);
    f.latency.SetValue(128);
    f.timers.Tick();
    EXPECT_EQ(latency->GetValue(), 128.0);
}

TEST(PublishDSPObjects, WithoutFilterEveryParameterGetsItsPauseCompanionAndSettings)
{
    CPublishFixture f(2);
    int changes = 0;
    TestSupport::CFunctionCommand commandA([&] { ++changes; });
    CDSPObjectCommands commands;
    commands.a = &commandA;
    PublishDSPObjects(f.connections, *f.model, nullptr, commands, true);
    const std::set<std::string> names = f.Names();
    for (const char* id : {"dsp.sample_rate", "dsp.latency", "dsp.input0", "dsp.input0.paused", "dsp.input1",
                           "midi.last_message.channel", "midi.last_message.cc", "midi.input0.channel", "midi.input0.type",
                           "midi.input0.cc", "midi.input0.min", "midi.input0.max", "midi.input1.enabled"})
        EXPECT_EQ(names.count(id), 1u) << id;
    EXPECT_EQ(names.count("dsp.running"), 0u);
    EXPECT_EQ(names.count("dsp.audio_io_configuration"), 0u);
    auto* type = f.Face<ICaptureParam>("midi.input0.type");
    ASSERT_NE(type, nullptr);
    EXPECT_STREQ(type->GetInfo().GetName(), "Param 0 Ctrl Type");

    // Writes reach the core parameter and run the persistent-object command.
    auto* input = f.Face<ICaptureParam>("dsp.input0");
    ASSERT_NE(input, nullptr);
    input->SetValue(0.5);
    EXPECT_EQ(f.params.GetAt(0).GetValue(), 0.5);
    EXPECT_GE(changes, 1);

    // A paused proxy keeps its value.
    auto* paused = f.Face<ICaptureParam>("dsp.input0.paused");
    ASSERT_NE(paused, nullptr);
    paused->SetValue(1.0);
    f.params.GetAt(0).SetValue(0.25);
    f.timers.Tick();
    EXPECT_EQ(input->GetValue(), 0.5);
    paused->SetValue(0.0);
    f.timers.Tick();
    EXPECT_EQ(input->GetValue(), 0.25);
}

TEST(PublishDSPObjects, LearnSwitchesExistPerControlSetting)
{
    for (int settings : {3, 4}) {
        CPublishFixture f(settings);
        PublishMIDILearnSwitches(f.connections, *f.model, nullptr, f.controller.GetLastMessage());
        auto* learn = f.Face<ICaptureParam>("dsp.input3_midi_learn");
        EXPECT_EQ(learn != nullptr, settings >= 4) << settings;
        if (learn == nullptr)
            continue;
        EXPECT_STREQ(learn->GetInfo().GetName(), "Param 3 MIDI Learn");
        EXPECT_EQ(learn->GetValue(), 0.0);
        learn->SetValue(1.0);
        EXPECT_EQ(learn->GetValue(), 1.0);
    }
}

TEST(PublishDSPObjects, EnabledStateFollowsItsAction)
{
    AppEngine::Testing::SModelFixture f;
    DataModel::Objects::CAction action;
    action.SetEnabled(false);
    ASSERT_TRUE(PublishEnabledState(*f.model, "Undo", action, nullptr));
    auto* state = f.Face<IConstCaptureParam>("Undo.enabled");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetValue(), 0.0);
    EXPECT_EQ(state->GetInfo().GetDefault(), 0.0);
    int notified = 0;
    TestSupport::CFunctionCommand listener([&] { ++notified; });
    state->GetValueChangedEventProvider().AddListenerRef(listener);
    action.SetEnabled(true);
    EXPECT_EQ(state->GetValue(), 1.0);
    EXPECT_EQ(notified, 1);
    state->GetValueChangedEventProvider().RemoveListenerRef(listener);
    AppEngine::CSkinModelExposure other(false);
    other.Add("Redo.enabled");
    EXPECT_FALSE(PublishEnabledState(*f.model, "Save", action, &other));
    f.model.reset();
}

} // namespace
} // namespace Vesk::Audio::Plugin
