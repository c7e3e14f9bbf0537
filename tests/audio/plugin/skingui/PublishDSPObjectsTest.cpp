/*
 * Checks how a plugin's core objects (latency, parameters, strings, I/O configurations, MIDI
 * settings) are published under string ids in a skin model. A fixture connects core objects to a
 * model, a publish function fills the model, and the tests look objects up by id and change values
 * on either side. Changes made on the core side are looked for after a timer tick. Further tests
 * cover the constants handed to model files, the loading of such files, and the enable state of
 * actions. Core objects must outlive the model that refers to them, which is why several tests
 * reset the model by hand.
 */
#include "audio/plugin/skingui/PublishDSPObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/dsp/core/CIOConfiguration.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/plugin/CGUIConnections.h"
#include "audio/plugin/midicontrol/CMIDIController.h"
#include "framework/appengine/model/CSkinModelExposure.h"
#include "framework/core/core/TValue.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/MetadataReaders.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/TRecordVector.h"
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
            // The names matter to later checks: the published settings build theirs from them, as
            // in "Param 0 Ctrl Type".
            m_params.back()->GetInfoRecord().SetName(("Param " + std::to_string(i)).c_str());
            m_params.back()->GetInfoRecord().SetMax(1.0);
        }
    }
    int GetCount() const override { return static_cast<int>(m_params.size()); }
    const DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>& GetAt(int index) const override
    {
        // The index isn't checked and must lie between 0 and GetCount() - 1. The list keeps
        // ownership of the parameter.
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
    // The one number sets both the parameter count and the size of the MIDI controller. The
    // connections hold addresses of sibling members, so a fixture must stay where it was built.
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
    // C++ destroys these members before those of the base class, which holds the model. Without
    // the reset above, the model would outlive what it points at.
    Core::TValue<int> latency;
    Core::TValue<double> sampleRate;
    CParamList params;
    CMIDIController controller;
    CGUIConnections connections;
};

// The filter names one id, yet "midi.last_message" is made as well: it doesn't depend on being
// asked for.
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
    // The latency is an int, so its upper bound is the largest 32-bit signed value.
    EXPECT_EQ(latency->GetInfo().GetMax(), 2147483647.0);
    f.latency.SetValue(128);
    // The new core value is checked after a tick of the fixture's timers, which gives the
    // published object its chance to take it over.
    f.timers.Tick();
    EXPECT_EQ(latency->GetValue(), 128.0);
}

// A null filter means that everything the connections can supply is published.
TEST(PublishDSPObjects, WithoutFilterEveryParameterGetsItsPauseCompanionAndSettings)
{
    CPublishFixture f(2);
    int changes = 0;
    TestSupport::CFunctionCommand onPersistentChange([&] { ++changes; });
    CDSPObjectCommands commands;
    commands.onPersistentChange = &onPersistentChange;
    PublishDSPObjects(f.connections, *f.model, nullptr, commands, true);
    const std::set<std::string> names = f.Names();
    for (const char* id : {"dsp.sample_rate", "dsp.latency", "dsp.input0", "dsp.input0.paused", "dsp.input1",
                           "midi.last_message.channel", "midi.last_message.cc", "midi.input0.channel", "midi.input0.type",
                           "midi.input0.cc", "midi.input0.min", "midi.input0.max", "midi.input1.enabled"})
        EXPECT_EQ(names.count(id), 1u) << id;
    // What isn't connected gets no object: the fixture sets neither processInfo nor
    // selectedIOConfiguration, so there is no configuration to choose.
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
    // At least one run is required; how many a single write causes is left open.
    EXPECT_GE(changes, 1);

    // A paused proxy keeps its value; its companion is named by its own id.
    auto* paused = f.Face<ICaptureParam>("dsp.input0.paused");
    ASSERT_NE(paused, nullptr);
    EXPECT_STREQ(paused->GetInfo().GetName(), "dsp.input0.paused");
    // While paused, the proxy stays at 0.5 although the core moves to 0.25 and the timers tick.
    // After the pause the next tick brings in 0.25, so a change made meanwhile is delayed, not
    // lost.
    paused->SetValue(1.0);
    f.params.GetAt(0).SetValue(0.25);
    f.timers.Tick();
    EXPECT_EQ(input->GetValue(), 0.5);
    paused->SetValue(0.0);
    f.timers.Tick();
    EXPECT_EQ(input->GetValue(), 0.25);
}

// A parameter's metadata, here its locked item, belongs to the persistent data too. Changing it
// must run the same command as changing the value.
TEST(PublishDSPObjects, InputMetadataChangesRunTheCommands)
{
    CPublishFixture f(1);
    DataModel::Objects::CMTSharedMetadata metadata;
    metadata.AddLockedMetadata(0.0);
    // GetAt() returns only the interface. The cast gets back the concrete type CParamList stores,
    // whose info record accepts a factory.
    auto& param = dynamic_cast<DataModel::Objects::CCaptureParam&>(f.params.GetAt(0));
    // The factory is attached before publishing, so it is already in place when the parameter is
    // published.
    param.GetInfoRecord().SetFactory(&metadata);
    int runs = 0;
    TestSupport::CFunctionCommand onPersistentChange([&] { ++runs; });
    CDSPObjectCommands commands;
    commands.onPersistentChange = &onPersistentChange;
    AppEngine::CSkinModelExposure wanted(false);
    wanted.Add("dsp.input0");
    PublishDSPObjects(f.connections, *f.model, &wanted, commands, false);
    // The found item belongs to the caller, hence the unique_ptr.
    std::unique_ptr<ICaptureParam> locked(DataModel::Objects::FindLockedItem(param.GetInfo().GetFactory()));
    ASSERT_NE(locked, nullptr);
    locked->SetValue(1.0);
    // Both the queued calls and the timers are run before the check, so it holds whichever of them
    // carries the command.
    f.invoker.RunPending();
    f.timers.Tick();
    EXPECT_GE(runs, 1);
}

TEST(PublishDSPObjects, InputStringsGoThroughTheirProxyToTheCoreFactory)
{
    CPublishFixture f(0);
    TestSupport::TRecordVector<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo> infos(2);
    infos.Record(0).SetDefault("first");
    CStringInputFactories strings(infos, nullptr);
    f.connections.inputStrings = &strings;
    AppEngine::CSkinModelExposure wanted(false);
    wanted.Add("dsp.input_string0");
    // This asks for a pause companion without its main object. The expected names below lack both,
    // so a companion isn't made on its own.
    wanted.Add("dsp.input_string1.paused");
    PublishDSPObjects(f.connections, *f.model, &wanted, CDSPObjectCommands{}, false);
    EXPECT_EQ(f.Names(), (std::set<std::string>{"dsp.input_string0", "midi.last_message"}));
    auto* text = f.Face<AppEngine::ICaptureString>("dsp.input_string0");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetValue(), "first");
    text->SetValue("second");
    // CreateValue() hands over a new array that the caller must free.
    std::unique_ptr<char[]> stored(strings.GetFactory(0).CreateValue());
    EXPECT_STREQ(stored.get(), "second");
    // The factories and infos are locals declared after the fixture and so are destroyed before
    // it. The model has to let go of them first.
    f.model.reset();
}

TEST(PublishDSPObjects, IOConfigurationsAreNamedAfterTheirCounts)
{
    CPublishFixture f(0);
    // An unnamed configuration is shown by its counts alone, "2 in-2 out"; a named one puts its
    // name in front, "Quad (4 in-4 out)".
    const DSP::CIOConfiguration configurations[] = {DSP::CIOConfiguration(2, 2), DSP::CIOConfiguration(4, 4, "Quad")};
    DSP::CProcessInfo process(2, configurations, 0);
    Core::TValue<int> selected;
    selected.SetValue(-1);
    f.connections.processInfo = &process;
    f.connections.selectedIOConfiguration = &selected;
    PublishDSPObjects(f.connections, *f.model, nullptr, CDSPObjectCommands{}, false);
    auto* object = f.Face<ICaptureParam>("dsp.audio_io_configuration");
    ASSERT_NE(object, nullptr);
    // Values are configuration indices, with -1 added for "Auto". Two configurations therefore
    // give the range -1 to 1, and value + 1 indexes the expected texts.
    EXPECT_EQ(object->GetInfo().GetMin(), -1.0);
    EXPECT_EQ(object->GetInfo().GetMax(), 1.0);
    const char* expected[] = {"Auto", "2 in-2 out", "Quad (4 in-4 out)"};
    for (int value = -1; value <= 1; ++value) {
        object->SetValue(value);
        std::unique_ptr<char[]> text(object->GetValueText());
        EXPECT_STREQ(text.get(), expected[value + 1]);
        EXPECT_EQ(selected.GetValue(), value);
    }
    // The process info and the selection are locals that are destroyed before the fixture, so the
    // model goes first.
    f.model.reset();
}

TEST(PublishDSPObjects, ConstantsComeInTheirOrderWithTheirTexts)
{
    CGUIConnections connections;
    connections.SetFormatName("App");
    // The whole list is compared, so order counts as well as content. With nothing connected, the
    // counts and the "has" flags are still present, as "0".
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"PLUGIN_INPUT_PARAMS_COUNT", "0"},
        {"PLUGIN_INPUT_STRINGS_COUNT", "0"},
        {"PLUGIN_INPUT_CURVES_COUNT", "0"},
        {"PLUGIN_INPUT_SURFACES_COUNT", "0"},
        {"PLUGIN_INPUT_CUSTOM_PROPERTIES_COUNT", "0"},
        {"PLUGIN_OUTPUT_PARAMS_COUNT", "0"},
        {"PLUGIN_PRIVATE_OUTPUT_PARAMS_COUNT", "0"},
        {"PLUGIN_OUTPUT_STRINGS_COUNT", "0"},
        {"PLUGIN_OUTPUT_CURVES_COUNT", "0"},
        {"PLUGIN_OUTPUT_SURFACES_COUNT", "0"},
        {"PLUGIN_OUTPUT_CUSTOM_PROPERTIES_COUNT", "0"},
        {"PLUGIN_FORMAT", "App"},
        {"PLUGIN_HAS_CPU_METER", "0"},
        {"PLUGIN_HAS_TRANSPORT_CONTROL", "0"},
        {"PLUGIN_HAS_AUDIO_IO_CONFIG", "0"},
    };
    EXPECT_EQ(GetPluginConstants(connections), expected);

    CParamList params(3);
    connections.params = &params;
    const DSP::CIOConfiguration configurations[] = {DSP::CIOConfiguration(2, 6)};
    DSP::CProcessInfo process(1, configurations, 0);
    connections.processInfo = &process;
    const auto constants = GetPluginConstants(connections);
    // Stops the test before the indexing below could run past the end.
    ASSERT_GE(constants.size(), 3u);
    // With process info, the two audio counts are put in front and move the parameter count from
    // index 0 to index 2.
    EXPECT_EQ(constants[0], (std::pair<std::string, std::string>{"PLUGIN_AUDIO_INPUTS_COUNT", "2"}));
    EXPECT_EQ(constants[1], (std::pair<std::string, std::string>{"PLUGIN_AUDIO_OUTPUTS_COUNT", "6"}));
    EXPECT_EQ(constants[2], (std::pair<std::string, std::string>{"PLUGIN_INPUT_PARAMS_COUNT", "3"}));
}

TEST(PublishDSPObjects, ModelFilesGetTheConstantsAndTheObjectsTheyUse)
{
    TestSupport::CTempFolder folder;
    // The constant is replaced in the id list as well as in the PARAM id: with the format "App",
    // "format_$PLUGIN_FORMAT$" becomes "format_App".
    folder.WriteFile("model.xml", R"(<MODEL><REQUIRED_OBJECTS object_ids="dsp.latency;format_$PLUGIN_FORMAT$"/>
<PARAM id="format_$PLUGIN_FORMAT$" max="1"/></MODEL>)");
    const std::string path = folder.Sub("model.xml");
    // Both loaders read the same file. The one with DSP objects also makes the required
    // "dsp.latency"; the plain one doesn't, and still succeeds.
    for (bool withDSP : {true, false}) {
        CPublishFixture f(2);
        // Without a MIDI controller, the expected names hold no "midi.last_message".
        f.connections.midiController = nullptr;
        f.connections.SetFormatName("App");
        int hooked = 0;
        const CModelLoadHook hook = [&](AppEngine::CSkinModelFactory&, const char* file) {
            EXPECT_EQ(std::string(file), path);
            ++hooked;
        };
        const bool loaded = withDSP ? LoadModelWithDSPObjects(path.c_str(), *f.model, f.connections, &f.log, nullptr, nullptr,
                                                              nullptr, nullptr, hook)
                                    : LoadModel(path.c_str(), *f.model, f.connections, &f.log, nullptr, nullptr, hook);
        EXPECT_TRUE(loaded) << withDSP;
        EXPECT_EQ(hooked, 1);
        const std::set<std::string> expected =
            withDSP ? std::set<std::string>{"dsp.latency", "format_App"} : std::set<std::string>{"format_App"};
        EXPECT_EQ(f.Names(), expected) << withDSP;
    }
    CPublishFixture f;
    // A file that doesn't exist makes the load return false; no hook is given here.
    EXPECT_FALSE(LoadModel(folder.Sub("absent.xml").c_str(), *f.model, f.connections, &f.log, nullptr, nullptr, {}));
}

TEST(PublishDSPObjects, LearnSwitchesExistPerControlSetting)
{
    // Switches are numbered from 0, so three settings end at input2 and only four reach
    // "dsp.input3_midi_learn".
    for (int settings : {3, 4}) {
        CPublishFixture f(settings);
        PublishMIDILearnSwitches(f.connections, *f.model, nullptr, f.controller.GetLastMessage());
        auto* learn = f.Face<ICaptureParam>("dsp.input3_midi_learn");
        EXPECT_EQ(learn != nullptr, settings >= 4) << settings;
        // With three settings the missing switch is the expected result, and there is nothing
        // further to check.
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
    // Disabled before publishing, because the published state takes its default from the action at
    // that moment, here 0.0.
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
    // No timer tick is needed: the new state and its single notification are there as soon as
    // SetEnabled() returns.
    EXPECT_EQ(state->GetValue(), 1.0);
    EXPECT_EQ(notified, 1);
    state->GetValueChangedEventProvider().RemoveListenerRef(listener);
    // The filter wants only "Redo.enabled", so publishing the state for "Save" is refused with
    // false.
    AppEngine::CSkinModelExposure other(false);
    other.Add("Redo.enabled");
    EXPECT_FALSE(PublishEnabledState(*f.model, "Save", action, &other));
    // The action is destroyed before the fixture, so the model that refers to it must go first.
    f.model.reset();
}

} // namespace
} // namespace Vesk::Audio::Plugin
