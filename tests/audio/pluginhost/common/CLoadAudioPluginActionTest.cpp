/*
 * Tests the action behind a plug-in slot, from the attributes it reads to the objects it keeps in
 * step. Most tests publish a small model, let a factory make the action from attributes, connect
 * it and then change the slot's value, a parameter or the fake plug-in. Timers and the thread
 * invoker are driven by hand, so a test can look at the state before and after a queued command
 * runs. Lookup results, scan folder decisions and file menus are shared between actions, and
 * several tests check how long that sharing lasts. An action must be disconnected before the
 * objects it listens to go away.
 */
#include "audio/pluginhost/common/CLoadAudioPluginAction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <latch>
#include <memory>
#include <thread>

#include "audio/pluginhost/common/CLoadAudioPluginActionFactory.h"
#include "audio/pluginhost/common/CParamsMappingEditor.h"
#include "audio/pluginhost/common/CPluginEditorControl.h"
#include "audio/pluginhost/common/CSharedDirectoryMenuBuilders.h"
#include "audio/pluginhost/common/CSlotMenu.h"
#include "audio/pluginhost/common/IPluginEditorControl.h"
#include "audio/pluginhost/common/IPluginScanSupport.h"
#include "framework/appengine/actions/CObjectDataProvider.h"
#include "framework/appengine/model/CPreProAppModel.h"
#include "framework/appengine/model/CSkinModelExposure.h"
#include "framework/appengine/ui/CDirectoryMenuBuilder.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/system/CRootPathList.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/datamodel/objects/CCustomPropertyDelayLoadHandler.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/COffscreenBackend.h"
#include "tests/audio/pluginhost/common/CFakeEditorControl.h"
#include "tests/audio/pluginhost/common/FakePluginEditor.h"
#include "tests/audio/pluginhost/common/SlotActionTestKit.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/appengine/CCountingCapture.h"
#include "tests/support/appengine/CProbeCustomAction.h"
#include "tests/support/appengine/SActionModelFixture.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"

namespace Vesk::Audio::PluginHost {
namespace {

using TestSupport::CFakeAudioPlugin;
using TestSupport::CTestSlotValue;
using Config = CLoadAudioPluginAction::SConfig;

TEST(LoadAudioPluginActionConfig, DefaultsOfAbsentAttributes)
{
    // Reads from an empty set, so each value checked below is the default for an absent attribute.
    const Config config = Config::Read(Containers::CNamedAttributes());
    EXPECT_EQ(config.sampleRateParamId, "dsp.sample_rate");
    EXPECT_EQ(config.maxBlockSizeParamId, "dsp.max_block_size");
    // -1 stands for "no index given"; the index is then taken from the property's name, as
    // ConnectBindsAndDerivesTheMappingIndex shows.
    EXPECT_EQ(config.mappingIndex, -1);
    EXPECT_TRUE(config.trackUndo);
    EXPECT_TRUE(config.enableCopyPaste);
    EXPECT_EQ(config.noPluginText, "No Plug-in");
    EXPECT_TRUE(config.displayPrefix.empty());
    EXPECT_TRUE(config.scannerOutputPath.empty());
    EXPECT_TRUE(config.extraMenuActionIds.empty());
    EXPECT_TRUE(config.mappingParamIds.empty());
}

TEST(LoadAudioPluginActionConfig, ActionsGivenTheSameListTextShareOneReadOnlyCopy)
{
    CSharedIdLists lists;
    // Reads two list attributes through the same table, so lists can be compared across attributes
    // as well as across configs.
    const auto read = [&](const char* mapping, const char* names) {
        return Config::Read(TestSupport::SSlotModelFixture::Attributes(
                                {{"mapping_parameters_ids", mapping}, {"mapping_parameters_names_strings_ids", names}}),
                            &lists);
    };
    const Config first = read("p0;p1;;p3", "n0;n1");
    const Config same = read("p0;p1;;p3", "n0;n1");
    const Config other = read("p0;p1", "p0;p1;;p3");
    // Compares addresses, not contents: both configs must refer to one vector.
    EXPECT_EQ(&same.mappingParamIds.Ids(), &first.mappingParamIds.Ids());
    EXPECT_EQ(&same.mappingNameStringIds.Ids(), &first.mappingNameStringIds.Ids());
    // Another text is its own list; the same text under another attribute is the same list.
    EXPECT_EQ(other.mappingParamIds.Ids(), (std::vector<std::string>{"p0", "p1"}));
    EXPECT_EQ(&other.mappingNameStringIds.Ids(), &first.mappingParamIds.Ids());
    // The empty part between the two semicolons stays as an entry. Lists are matched by position,
    // so dropping it would shift p3 from index 3 to 2.
    EXPECT_EQ(first.mappingParamIds.Ids(), (std::vector<std::string>{"p0", "p1", "", "p3"}));
    EXPECT_EQ(first.mappingNameStringIds.Ids(), (std::vector<std::string>{"n0", "n1"}));
    EXPECT_TRUE(first.midiInputPorts.empty());
}

TEST(SharedIdLists, HeldListsSurviveTheTableForgettingUnheldOnes)
{
    CSharedIdLists lists;
    std::vector<CSharedIdList> held;
    // Of 300 texts every third is held, 100 in all. The handles of the other 200 are gone at the
    // end of their statement, which gives the table unheld entries to forget while held ones
    // exist.
    for (int i = 0; i < 300; ++i) {
        const std::string text = "a" + std::to_string(i) + ";b";
        if (i % 3 == 0)
            held.push_back(lists.Get(text));
        else
            EXPECT_EQ(lists.Get(text).Ids(), (std::vector<std::string>{"a" + std::to_string(i), "b"}));
    }
    // held[k] was made from the text numbered 3 * k, so k = 2 asks for "a6;b" again.
    for (std::size_t k = 0; k < held.size(); ++k) {
        const std::string text = "a" + std::to_string(k * 3) + ";b";
        const CSharedIdList again = lists.Get(text);
        // The same address shows that the table still knew the held list and did not split the
        // text a second time.
        EXPECT_EQ(&again.Ids(), &held[k].Ids()) << text;
        EXPECT_EQ(again.Ids(), (std::vector<std::string>{"a" + std::to_string(k * 3), "b"}));
    }
    // A text whose lists are gone is split again.
    EXPECT_EQ(lists.Get("a1;b").Ids(), (std::vector<std::string>{"a1", "b"}));
    // An empty text gives a list without entries, not a list with one empty entry.
    EXPECT_TRUE(lists.Get("").empty());
}

TEST(LoadAudioPluginActionConfig, GivenAttributes)
{
    const Config config = Config::Read(TestSupport::SSlotModelFixture::Attributes({
        {"sample_rate_param_id", ""},
        {"max_block_size_param_id", "blocks"},
        {"no_plugin_string", ""},
        {"track_plugin_undo", "0"},
        {"enable_copy_paste", "false"},
        {"plugin_param_mapping_index", "true"},
        {"extra_menu_actions_ids", "a;;b"},
        {"mapping_parameters_ids", "p0;p1;;p3"},
        {"midi_input_ports", "In A;In B"},
    }));
    EXPECT_EQ(config.sampleRateParamId, "dsp.sample_rate"); // empty counts as absent
    EXPECT_EQ(config.maxBlockSizeParamId, "blocks");
    EXPECT_EQ(config.noPluginText, ""); // only an absent attribute gives the default
    // The attribute was "0" here and "false" for the copy and paste switch below; both read as
    // off.
    EXPECT_FALSE(config.trackUndo);
    EXPECT_FALSE(config.enableCopyPaste);
    // The attribute's text was "true", which reads as the number 1.
    EXPECT_EQ(config.mappingIndex, 1);
    EXPECT_EQ(config.extraMenuActionIds.Ids(), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(config.mappingParamIds.Ids(), (std::vector<std::string>{"p0", "p1", "", "p3"}));
    EXPECT_EQ(config.midiInputPorts.Ids(), (std::vector<std::string>{"In A", "In B"}));
    // These texts read as on, and so does an attribute that is present but empty.
    for (const char* on : {"true", "1", "yes", ""})
        EXPECT_TRUE(Config::Read(TestSupport::SSlotModelFixture::Attributes({{"track_plugin_undo", on}})).trackUndo) << on;
}

// The element's attributes are gone long before the slot connects or its menu opens: the texts
// must be the config's own, and a copy of the config (the action keeps one) must keep them too.
TEST(LoadAudioPluginActionConfig, TextsOutliveTheElementAndTheFirstCopy)
{
    // Each case pairs an attribute with the config member it fills, through a pointer to member.
    // The texts run from one character to several dozen, so short and long ones are both copied.
    const struct {
        const char* name;
        Config::CText Config::*field;
        const char* text;
    } cases[] = {
        {"plugin_property_id", &Config::pluginPropertyId, "dsp.input_property12"},
        {"plugin_name_string_id", &Config::nameStringId, "slot_channel_3_insert_2.name"},
        {"plugin_editor_h_position_param_id", &Config::editorHPositionParamId, "slot_channel_3_insert_2.editor_x"},
        {"display_prefix", &Config::displayPrefix, "Channel 3 Insert 2 / "},
        {"scanner_output_path", &Config::scannerOutputPath, "/some/data/folder/of/the/product/scans"},
        {"no_plugin_string", &Config::noPluginText, "nothing loaded in this slot"},
        {"max_block_size_param_id", &Config::maxBlockSizeParamId, "dsp.max_block_size_of_the_host"},
        {"load_save_object_id", &Config::loadSaveObjectId, "x"},
    };
    // Held by pointers, like the first config below, so that each can be destroyed at a chosen
    // point while the copy lives on.
    auto element = std::make_unique<Containers::CNamedAttributes>();
    for (const auto& each : cases)
        element->SetValue(each.name, each.text);
    // The order matters: read, copy, destroy the first config, destroy the element. After that
    // nothing but the copy can still own the texts.
    auto first = std::make_unique<Config>(Config::Read(*element));
    const Config kept = *first;
    first.reset();
    element.reset();
    // Blocks of the same sizes, written over, take the place of those that went.
    Containers::CNamedAttributes other;
    // Fills the same names with '#' texts of equal length. If the copy still pointed into released
    // memory, it would now be likely to read '#' instead of its own text.
    for (const auto& each : cases)
        other.SetValue(each.name, std::string(std::strlen(each.text), '#').c_str());
    for (const auto& each : cases)
        EXPECT_EQ((kept.*each.field).view(), each.text) << each.name;
    // No attribute was given for this one, so it has to come through the copy empty.
    EXPECT_TRUE(kept.colorId.empty());
    EXPECT_EQ(kept.sampleRateParamId, "dsp.sample_rate");
}

// The index is the number that follows the property prefix, read up to the first character that is
// no digit: "7abc" gives 7. No digits, another prefix or a number too large for int32_t
// (99999999999 is above 2147483647) give -1.
TEST(LoadAudioPluginActionConfig, MappingIndexFromThePropertyName)
{
    const struct {
        const char* id;
        int32_t index;
    } cases[] = {
        {"dsp.input_property12", 12},
        {"dsp.input_property3", 3},
        {"dsp.input_property7abc", 7},
        {"dsp.input_property", -1},
        {"dsp.input_propertyx", -1},
        {"slot", -1},
        {"", -1},
        {"dsp.input_property99999999999", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLoadAudioPluginAction::IndexFromPropertyId(c.id), c.index) << c.id;
}

// A model with the slot "dsp.input_property12", the sample rate, "alive" and the slot's state.
class LoadAudioPluginAction : public ::testing::Test, public TestSupport::SSlotModelFixture {
protected:
    // Publishes the objects the action looks up when it connects, so this must be complete before
    // any Connect. A test that needs an object absent names another identifier in Make.
    LoadAudioPluginAction()
    {
        PublishParam("dsp.sample_rate", 48000.0, 0.0, 1e6);
        PublishParam("dsp.max_block_size", 512.0);
        for (const char* id : {"dsp.connected_inputs_count", "dsp.connected_outputs_count", "dsp.input_busses_count",
                               "dsp.output_busses_count", "veskUI.widget"})
            PublishParam(id, 2.0);
        alive = &PublishParam("alive", 1.0);
        slot = &PublishSlot("dsp.input_property12");
        name = &PublishString("name");
        customName = &PublishString("custom");
        error = &PublishParam("error", 0.0);
        loaded = &PublishParam("loaded", 0.0);
        bypass = &PublishParam("bypass", 0.0);
    }
    // Runs before the members and the model fixture are destroyed, so the action leaves the undo
    // capture, the command, the timers and the model's objects while they still exist.
    ~LoadAudioPluginAction() override
    {
        // Null in tests that keep their actions in local variables.
        if (action != nullptr)
            action->Disconnect();
        action.reset();
    }

    // Starts from the identifiers the constructor published. An extra attribute with the same name
    // replaces the default, so Make({{"plugin_error_param_id", "nothing"}}) asks for that object
    // instead of "error".
    std::unique_ptr<CLoadAudioPluginAction> Make(std::initializer_list<std::pair<const char*, std::string>> extra = {})
    {
        Containers::CNamedAttributes attributes = Attributes({
            {"plugin_property_id", "dsp.input_property12"},
            {"plugin_name_string_id", "name"},
            {"plugin_custom_name_string_id", "custom"},
            {"plugin_error_param_id", "error"},
            {"plugin_loaded_param_id", "loaded"},
            {"plugin_bypass_param_id", "bypass"},
        });
        for (const auto& [key, value] : extra)
            attributes.SetValue(key, value.c_str());
        // Lives only until Make returns, so an action made by it outlives its factory and must not
        // depend on it.
        CLoadAudioPluginActionFactory own(&undo, &stateChanged, scanSupport);
        CLoadAudioPluginActionFactory& maker = factory != nullptr ? *factory : own;
        return std::unique_ptr<CLoadAudioPluginAction>(dynamic_cast<CLoadAudioPluginAction*>(maker.CreateAction(attributes)));
    }
    // The fake plug-in now in the slot (owned by the slot value's holder).
    CFakeAudioPlugin& Load()
    {
        // The reference returned is for use while the slot holds this value: setting another one
        // can delete the plug-in.
        auto* plugin = new CFakeAudioPlugin(2, 2);
        slot->SetValue(CTestSlotValue(plugin));
        return *plugin;
    }

    AppEngine::Testing::CCountingCapture undo;
    int runsOutside = 0;
    int runsInside = 0;
    // Sorts each run by whether an undo capture is open at that moment: runsInside counts the runs
    // that belong to an undo step, runsOutside the plain notices of a change.
    TestSupport::CFunctionCommand stateChanged{[this] { ++(undo.IsCapturing() ? runsInside : runsOutside); }};
    // Read by Make when it builds a factory of its own, so a test has to set it before calling
    // Make; a factory set in the field below brings its own.
    IPluginScanSupport* scanSupport = nullptr;
    // The factory of every Make (not owned); null: a factory of its own for each action.
    CLoadAudioPluginActionFactory* factory = nullptr;
    DataModel::Objects::CCaptureParam* alive = nullptr;
    DataModel::Objects::CCaptureCustomProperty* slot = nullptr;
    DataModel::Objects::CCaptureString* name = nullptr;
    DataModel::Objects::CCaptureString* customName = nullptr;
    DataModel::Objects::CCaptureParam* error = nullptr;
    DataModel::Objects::CCaptureParam* loaded = nullptr;
    DataModel::Objects::CCaptureParam* bypass = nullptr;
    // Declared last, so it would be destroyed first even without the destructor's reset.
    std::unique_ptr<CLoadAudioPluginAction> action;
};

TEST_F(LoadAudioPluginAction, ConnectBindsAndDerivesTheMappingIndex)
{
    action = Make();
    EXPECT_TRUE(Connect(*action));
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(action->GetMappingIndex(), 12);
    // This second action is never connected: the index is known as soon as the action is made, and
    // a given index wins over the 12 in the property's name.
    EXPECT_EQ(Make({{"plugin_param_mapping_index", "4"}})->GetMappingIndex(), 4);
}

TEST_F(LoadAudioPluginAction, LookupFailuresAreLoggedAndRequiredOnesFailConnect)
{
    // An object that exists but is no parameter, for the "wrong object type" message.
    PublishString("a string");
    action =
        Make({{"plugin_error_param_id", "nothing"}, {"plugin_loaded_param_id", "a string"}, {"sample_rate_param_id", "rate"}});
    EXPECT_FALSE(Connect(*action)); // no sample rate
    // Connect does not stop at the first failure. The required sample rate is reported first, then
    // the optional error and loaded parameters, so one attempt lists them all.
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "rate: Unknown identifier (object does not exist).",
                            "nothing: Unknown identifier (object does not exist).",
                            "a string: Unknown object identifier (wrong object type).",
                        }));
}

// Slots that name the same mapping lists: a misspelt identifier, one of the wrong kind, an empty
// one, and lists wholly unknown or named for two kinds of object.
class LoadAudioPluginActionLists : public LoadAudioPluginAction {
protected:
    // Publishes two parameters and one string; the other macro identifiers used by these tests
    // stay unknown or are of the wrong kind on purpose.
    LoadAudioPluginActionLists()
    {
        PublishParam("macro.p1", 0.0);
        PublishParam("macro.p2", 0.0);
        PublishString("macro.n1");
    }

    // With the default lists macro.pp2, macro.e1 and macro.e2 do not exist, "name" is a string
    // among parameters, macro.p1 a parameter among strings, and the empty entry is passed over
    // without a message.
    std::unique_ptr<CLoadAudioPluginAction> MakeSlot(const char* params = "macro.p1;macro.pp2;;name;macro.p2",
                                                     const char* names = "macro.n1;macro.p1",
                                                     const char* enabled = "macro.e1;macro.e2")
    {
        return Make({{"mapping_parameters_ids", params},
                     {"mapping_parameters_names_strings_ids", names},
                     {"mapping_enabled_param_ids", enabled}});
    }
    // The log's messages (level and text) from the one at from on.
    std::vector<std::string> Messages(int32_t from = 0) const
    {
        // Gives each entry as level, space, text, for example "0 macro.pp2: Unknown identifier
        // (object does not exist).", so level and order are compared along with the words.
        std::vector<std::string> texts;
        for (int32_t index = from; index < log.CountMessages(); ++index)
            texts.push_back(std::to_string(log.GetMessageType(index)) + " " + log.GetMessageText(index));
        return texts;
    }
    // The messages of three slots made and connected one after the other, with the factory told
    // of a pass when passStart.
    std::vector<std::string> ConnectThreeSlots(bool passStart, const char* names, const char* enabled)
    {
        // Declared before the slots, so at the end of the function the slots are destroyed first
        // and their factory after them.
        CLoadAudioPluginActionFactory maker(&undo, &stateChanged);
        factory = &maker;
        if (passStart)
            maker.OnPassStart();
        const int32_t from = log.CountMessages();
        // Keeps the three slots alive together, as the slots of a loaded skin are, rather than
        // dropping each after its connect.
        std::vector<std::unique_ptr<CLoadAudioPluginAction>> slots;
        for (int i = 0; i < 3; ++i) {
            slots.push_back(MakeSlot("macro.p1;macro.pp2;;name;macro.p2", names, enabled));
            (void)Connect(*slots.back());
        }
        for (auto& each : slots)
            each->Disconnect();
        // maker ends with this function; a Make in a later step must not reach it through the
        // field.
        factory = nullptr;
        return Messages(from);
    }
};

TEST_F(LoadAudioPluginActionLists, EverySlotOfAPassLogsItsListFailuresAsAloneInOrder)
{
    // Two messages for five entries: macro.p1 and macro.p2 are found and the empty entry is
    // silent.
    const std::vector<std::string> params = {
        "0 macro.pp2: Unknown identifier (object does not exist).",
        "0 name: Unknown object identifier (wrong object type).",
    };
    // The second case gives the same text for strings and for parameters. macro.p1 fails as a
    // string and macro.n1 as a parameter, so an answer remembered by text alone, without the kind,
    // would report the wrong one.
    const struct {
        const char* names;
        const char* enabled;
        std::vector<std::string> messages;
    } cases[] = {
        {"macro.n1;macro.p1",
         "macro.e1;macro.e2",
         {"0 macro.p1: Unknown object identifier (wrong object type).", "0 macro.e1: Unknown identifier (object does not exist).",
          "0 macro.e2: Unknown identifier (object does not exist)."}},
        // One text for strings and for parameters.
        {"macro.n1;macro.p1;macro.e1",
         "macro.n1;macro.p1;macro.e1",
         {"0 macro.p1: Unknown object identifier (wrong object type).", "0 macro.e1: Unknown identifier (object does not exist).",
          "0 macro.n1: Unknown object identifier (wrong object type).",
          "0 macro.e1: Unknown identifier (object does not exist)."}},
    };
    for (const auto& each : cases) {
        // What three slots log when each looks up everything alone: 3 * (2 + 3) = 15 messages in
        // the first case, 3 * (2 + 4) = 18 in the second.
        std::vector<std::string> three;
        for (int i = 0; i < 3; ++i) {
            three.insert(three.end(), params.begin(), params.end());
            three.insert(three.end(), each.messages.begin(), each.messages.end());
        }
        EXPECT_EQ(ConnectThreeSlots(false, each.names, each.enabled), three) << each.enabled;
        // With a pass started the slots may share lookups, but the log must read the same as
        // without one: nothing left out, merged or reordered.
        EXPECT_EQ(ConnectThreeSlots(true, each.names, each.enabled), three) << each.enabled;
    }
}

TEST_F(LoadAudioPluginActionLists, ReconnectAndAnotherListAskTheModelAgain)
{
    CLoadAudioPluginActionFactory maker(&undo, &stateChanged);
    factory = &maker;
    // The pass stays open for the whole test, which makes reuse of earlier answers possible in the
    // first place.
    maker.OnPassStart();
    action = MakeSlot();
    (void)Connect(*action);
    // Published between two connects of the same action: an answer kept from the first connect
    // would still call these two unknown.
    PublishParam("macro.pp2", 0.0);
    PublishParam("macro.e1", 0.0);
    // A later connect of the same slot sees the new objects.
    int32_t from = log.CountMessages();
    (void)Connect(*action);
    // The messages for macro.pp2 and macro.e1 are gone; the three lookups that still fail are
    // reported again.
    EXPECT_EQ(Messages(from), (std::vector<std::string>{
                                  "0 name: Unknown object identifier (wrong object type).",
                                  "0 macro.p1: Unknown object identifier (wrong object type).",
                                  "0 macro.e2: Unknown identifier (object does not exist).",
                              }));
    // A slot of the pass given another list is answered for its own list.
    from = log.CountMessages();
    std::unique_ptr<CLoadAudioPluginAction> other = MakeSlot("macro.zz;macro.p2");
    (void)Connect(*other);
    // The first message is about the first entry of the new list, so the answers recorded for the
    // earlier list were not reused.
    EXPECT_EQ(Messages(from).front(), "0 macro.zz: Unknown identifier (object does not exist).");
    other->Disconnect();
    // maker is a local and goes before the fixture. The action in the fixture is disconnected
    // later still, so it has to manage without its factory.
    factory = nullptr;
}

// One model view over one model and then another, as the views that connects make for
// themselves may take each other's address.
class CSwitchedModelView : public AppEngine::IAppModelConnect {
public:
    // Keeps a pointer to the given view without owning it; both views must outlive this one.
    explicit CSwitchedModelView(AppEngine::IAppModelConnect& to) : m_to(&to) {}
    // Changes which model answers while the address of this object stays the same. A cache keyed
    // by that address alone would return objects of the earlier model.
    void SwitchTo(AppEngine::IAppModelConnect& to) { m_to = &to; }

    // This lookup and the three getters below are passed on as they are, so an action cannot tell
    // this view from the one behind it.
    Runtime::IDynamicObject* GetObject(const char* identifier) override { return m_to->GetObject(identifier); }
    System::IThreadInvoker* GetThreadInvoker() override { return m_to->GetThreadInvoker(); }
    System::ITimerProvider* GetTimerProvider() override { return m_to->GetTimerProvider(); }
    Graphics::CSkinFileAccess GetFileAccess() override { return m_to->GetFileAccess(); }

private:
    AppEngine::IAppModelConnect* m_to;
};

TEST_F(LoadAudioPluginActionLists, AViewOverOtherObjectsAtTheSameAddressIsAskedAgain)
{
    // A second model that has macro.p2 but not macro.p1, so the lookup of macro.p1 tells the two
    // models apart.
    TestSupport::SSlotModelFixture other;
    other.PublishParam("macro.p2", 0.0);
    CLoadAudioPluginActionFactory maker(&undo, &stateChanged);
    factory = &maker;
    maker.OnPassStart();
    CSwitchedModelView view(link);
    std::vector<std::unique_ptr<CLoadAudioPluginAction>> slots;
    AppEngine::IAppModelConnect* const views[] = {&link, &other.link};
    for (AppEngine::IAppModelConnect* to : views) {
        view.SwitchTo(*to);
        // Each slot is kept while the next connects, so what the first one shares is still held
        // when the view switches.
        slots.push_back(MakeSlot());
        (void)slots.back()->SetMessageLog(&log);
        const int32_t from = log.CountMessages();
        (void)slots.back()->Connect(view);
        const std::vector<std::string> messages = Messages(from);
        // Searches for one message instead of comparing the whole log, because the bare second
        // model also lacks objects such as "alive" and therefore logs more.
        const bool p1Unknown = std::find(messages.begin(), messages.end(),
                                         "0 macro.p1: Unknown identifier (object does not exist).") != messages.end();
        // Found through the first model, unknown through the second: the second slot must have
        // asked again.
        EXPECT_EQ(p1Unknown, to == &other.link);
    }
    for (auto& each : slots)
        each->Disconnect();
    factory = nullptr;
}

TEST_F(LoadAudioPluginActionLists, ThePreParseRecordsTheListsOfEverySlot)
{
    CLoadAudioPluginActionFactory maker(&undo, &stateChanged);
    factory = &maker;
    maker.OnPassStart();
    AppEngine::CSkinModelExposure required(false);
    // The third text repeats the first after a different one, and by then the first slot is gone.
    for (const char* params : {"macro.p1;macro.a", "macro.b;;macro.p1", "macro.p1;macro.a"}) {
        // The pre-parse makes, connects and drops one slot at a time.
        std::unique_ptr<CLoadAudioPluginAction> slot = MakeSlot(params);
        // A new recorder for each slot, all writing into the same set of required identifiers.
        AppEngine::CPreProAppModel recorder(required, *model);
        (void)slot->Connect(recorder);
        slot->Disconnect();
    }
    // macro.a, macro.b and macro.e2 are not in the model, yet they must be recorded. A slot that
    // took a shared answer without asking its own recorder could leave identifiers out.
    for (const char* id : {"macro.p1", "macro.a", "macro.b", "macro.n1", "macro.e2"})
        EXPECT_TRUE(required.Contains(id)) << id;
    factory = nullptr;
}

TEST(LoadAudioPluginActionConnect, FailsWithoutAlive)
{
    // The bare model fixture, not the suite's class, because that one publishes "alive".
    TestSupport::SSlotModelFixture fixture;
    fixture.PublishSlot("slot");
    fixture.PublishParam("dsp.sample_rate", 48000.0, 0.0, 1e6);
    // Undo capture and state command are both null; the action can still be made, connected and
    // disconnected.
    CLoadAudioPluginActionFactory factory(nullptr, nullptr);
    std::unique_ptr<AppEngine::ICustomAction> action(factory.CreateAction(fixture.Attributes({{"plugin_property_id", "slot"}})));
    EXPECT_FALSE(fixture.Connect(*action));
    const std::vector<std::string> errors = fixture.Errors();
    // Searches the list rather than comparing it, since other identifiers may be reported too.
    EXPECT_NE(std::find(errors.begin(), errors.end(), "alive: Unknown identifier (object does not exist)."), errors.end());
    // Disconnect is called after a failed Connect as well.
    action->Disconnect();
}

TEST_F(LoadAudioPluginAction, SlotStateFollowsThePlugin)
{
    action = Make();
    ASSERT_TRUE(Connect(*action));
    // An empty slot is a state of its own: the "no plug-in" text, neither error nor loaded.
    EXPECT_STREQ(name->GetValue(), "No Plug-in");
    EXPECT_EQ(error->GetValue(), 0.0);
    EXPECT_EQ(loaded->GetValue(), 0.0);

    CFakeAudioPlugin& plugin = Load();
    EXPECT_EQ(action->GetHeldPlugin(), &plugin);
    EXPECT_STREQ(name->GetValue(), "Fake Plug-in");
    EXPECT_EQ(loaded->GetValue(), 1.0);
    // A custom name takes precedence over the plug-in's own, and the name follows at once when it
    // changes.
    customName->SetValue("Lead Vocal");
    EXPECT_STREQ(name->GetValue(), "Lead Vocal");

    slot->SetValue(CTestSlotValue(nullptr)); // the plug-in failed to load
    EXPECT_EQ(action->GetHeldPlugin(), nullptr);
    EXPECT_STREQ(name->GetValue(), "Plug-In Missing!");
    // A value whose plug-in is null and that is not loading counts as a failure: error is on and
    // loaded is off.
    EXPECT_EQ(error->GetValue(), 1.0);
    EXPECT_EQ(loaded->GetValue(), 0.0);

    // While this flag is true the value reports that it is still loading. The null plug-in is then
    // no failure, so error goes back to 0.
    auto loading = std::make_shared<std::atomic<bool>>(true);
    slot->SetValue(CTestSlotValue(nullptr, loading));
    EXPECT_STREQ(name->GetValue(), "Loading...");
    EXPECT_EQ(error->GetValue(), 0.0);
    EXPECT_EQ(loaded->GetValue(), 0.0);
}

// A value that finishes loading on a loader's thread lands in the slot on the GUI thread.
TEST_F(LoadAudioPluginAction, DelayedValueLandsOnTheGuiThread)
{
    // Set before the action exists, so connecting to a slot that is already loading is covered as
    // well.
    slot->SetValue(CTestSlotValue(nullptr, std::make_shared<std::atomic<bool>>(true)));
    action = Make();
    ASSERT_TRUE(Connect(*action));
    EXPECT_STREQ(name->GetValue(), "Loading...");
    DataModel::Objects::CCustomPropertyDelayLoadHandler* handler = action->GetDelayLoadHandler();
    ASSERT_NE(handler, nullptr);
    // The loader's thread hands its finished value to the handler, which only queues it for the
    // GUI thread.
    std::thread loader([handler] { handler->Execute(new CTestSlotValue(new CFakeAudioPlugin(2, 2))); });
    loader.join();
    // The loader has ended, yet nothing has changed: the value waits in the invoker until this
    // thread runs it.
    EXPECT_STREQ(name->GetValue(), "Loading...");
    // Exactly one command was queued, and running it puts the value into the slot and updates name
    // and loaded.
    EXPECT_EQ(invoker.RunPending(), 1);
    EXPECT_STREQ(name->GetValue(), "Fake Plug-in");
    EXPECT_EQ(loaded->GetValue(), 1.0);
}

TEST_F(LoadAudioPluginAction, NoPluginTextMayBeEmpty)
{
    action = Make({{"no_plugin_string", ""}});
    // A text to be overwritten; without it an action that wrote nothing could pass with a name
    // that was empty all along.
    name->SetValue("before");
    ASSERT_TRUE(Connect(*action));
    EXPECT_STREQ(name->GetValue(), "");
}

TEST_F(LoadAudioPluginAction, TheSameHolderChangesNothing)
{
    CFakeAudioPlugin& plugin = Load();
    action = Make();
    ASSERT_TRUE(Connect(*action));
    // Written behind the action's back as a marker: any later update by the action would replace
    // it with the plug-in's name.
    name->SetValue("renamed elsewhere");
    const auto* value =
        static_cast<const IAudioPluginPropertyValue*>(slot->GetValue().GetMember(IAudioPluginPropertyValue::InterfaceId));
    // The holder's reference count. If the action took the same holder again without releasing the
    // first reference, the count would rise.
    const int32_t count = value->GetPlugin()->GetCount();
    // Raises the slot's change event without changing the value, so the action finds the holder it
    // already has.
    dynamic_cast<Core::INotify&>(slot->GetValueChangedEventProvider()).Notify();
    EXPECT_STREQ(name->GetValue(), "renamed elsewhere"); // not even the name update ran
    EXPECT_EQ(value->GetPlugin()->GetCount(), count);
    EXPECT_EQ(action->GetHeldPlugin(), &plugin);
}

TEST_F(LoadAudioPluginAction, ConnectTwiceListensOnce)
{
    CFakeAudioPlugin& plugin = Load();
    action = Make();
    ASSERT_TRUE(Connect(*action));
    ASSERT_TRUE(Connect(*action));
    EXPECT_EQ(timers.GetTimerCount(), 1); // one change timer, no bypass poll (the plug-in has bypass events)
    plugin.stateChanged.Notify();         // on the GUI thread: at once
    // One run for one notice. A listener added a second time by the second Connect would make it
    // two.
    EXPECT_EQ(runsOutside, 1);
    customName->SetValue("x");
    bypass->SetValue(1.0);
    EXPECT_TRUE(plugin.processor.IsBypassed());
    action->Disconnect();
    EXPECT_EQ(timers.GetTimerCount(), 0);
    plugin.stateChanged.Notify();
    // Still one: after Disconnect the plug-in's events no longer reach the action, though the
    // plug-in is alive in the slot.
    EXPECT_EQ(runsOutside, 1);
}

TEST_F(LoadAudioPluginAction, PluginReleasedAtDisconnect)
{
    // Compared as a difference, since the count covers all fake plug-ins of the process and not
    // just this test's.
    const int before = CFakeAudioPlugin::LiveCount();
    action = Make();
    ASSERT_TRUE(Connect(*action));
    (void)Load();
    slot->SetValue(CTestSlotValue(nullptr));
    EXPECT_EQ(CFakeAudioPlugin::LiveCount(), before); // the action held no extra reference
    (void)Load();
    // This time the action lets go first and the slot afterwards; with either order the plug-in
    // must be deleted.
    action->Disconnect();
    slot->SetValue(CTestSlotValue(nullptr));
    EXPECT_EQ(CFakeAudioPlugin::LiveCount(), before);
}

// Ten nested gestures with a change each, begun and ended on a second thread while the GUI thread
// ticks: the host hears of the change at ticks, then once more inside the undo capture after the
// last end, and never on the plug-in's thread.
TEST_F(LoadAudioPluginAction, UndoProtocolAcrossThreads)
{
    CFakeAudioPlugin& plugin = Load();
    action = Make();
    ASSERT_TRUE(Connect(*action));
    // Tells the GUI loop below when the ten begins and changes are through; atomic because two
    // threads use it.
    std::atomic<bool> done{false};
    std::thread changes([&] {
        for (int i = 0; i < 10; ++i) {
            // Begins without ends, so the depth reaches ten before the second thread undoes it.
            plugin.stateCapture.BeginCapture();
            plugin.stateChanged.Notify();
        }
        done = true;
    });
    while (!done)
        timers.Tick();
    changes.join();
    // The last change may have come after the loop's last tick, so one more tick picks it up.
    timers.Tick();
    // At least one, not ten: changes that arrive between two ticks are merged into one run, and
    // how many merge depends on the threads' timing.
    EXPECT_GE(runsOutside, 1);
    const int atTicks = runsOutside;
    timers.Tick(3);
    EXPECT_EQ(runsOutside, atTicks); // at most one run per pending change
    // The gesture is still open, so nothing may have run as an undo step yet.
    EXPECT_EQ(runsInside, 0);

    // Ten ends for ten begins. Only the last brings the depth to 0, so nine of them must not run
    // the end step.
    std::thread ends([&] {
        for (int i = 0; i < 10; ++i)
            plugin.stateCapture.EndCapture();
    });
    // The end step is queued from the other thread, so this thread has to keep running the invoker
    // while it waits; a plain join would not execute it.
    ASSERT_TRUE(TestSupport::WaitFor([&] {
        (void)invoker.RunPending();
        return runsInside == 1;
    }));
    ends.join();
    (void)invoker.RunPending();
    // Extra commands and ticks, to show that neither a second end step nor a leftover change
    // follows.
    timers.Tick(2);
    EXPECT_EQ(runsInside, 1);
    EXPECT_EQ(runsOutside, atTicks);
    EXPECT_EQ(undo.GetDepth(), 0);
    // The ten nested gestures make a single undo step.
    EXPECT_EQ(undo.GetCaptures(), 1);
}

TEST_F(LoadAudioPluginAction, GestureEndsWithoutChangeOrWithoutBegin)
{
    CFakeAudioPlugin& plugin = Load();
    action = Make();
    ASSERT_TRUE(Connect(*action));
    plugin.stateCapture.EndCapture(); // no begin, nothing changed: depth stays 0, no run
    EXPECT_EQ(runsInside, 0);
    plugin.stateCapture.BeginCapture();
    plugin.stateChanged.Notify();
    plugin.stateCapture.EndCapture();
    // On the GUI thread the change is reported at once, outside the capture, and the end of the
    // gesture reports it again inside one: one run of each kind.
    EXPECT_EQ(runsOutside, 1);
    EXPECT_EQ(runsInside, 1);
    plugin.stateChanged.Notify();     // a change outside any gesture
    plugin.stateCapture.EndCapture(); // an end without begin still runs the end step
    EXPECT_EQ(runsInside, 2);
}

// A plug-in without state events: its parameters' gestures and changes stand for them.
class CPluginWithParams : public CFakeAudioPlugin {
public:
    // A fixed list of two parameters. It hands out references into its own array, so they are
    // valid as long as the processor that holds it.
    class CParams : public Plugin::IAudioProcessor::CParamsVector {
    public:
        int GetCount() const override { return 2; }
        const DataModel::ICaptureParam& GetAt(int index) const override { return params[index]; }
        DataModel::ICaptureParam& GetAt(int index) override { return params[index]; }
        DataModel::Objects::CCaptureParam params[2];
    };
    class CProcessor : public TestSupport::CFakeAudioProcessor {
    public:
        // Gives both parameters a maximum of 1.0; the tests below set 0.5 and 0.25.
        CProcessor() : CFakeAudioProcessor(2, 2)
        {
            for (DataModel::Objects::CCaptureParam& param : list.params)
                param.GetInfoRecord().SetMax(1.0);
        }
        CParamsVector* GetParams() override { return &list; }
        CParams list;
    };

    // Turning the state events off is what makes the action listen to the parameters instead.
    CPluginWithParams() : CFakeAudioPlugin(2, 2) { offersStateEvents = false; }
    // Returns the processor with parameters in place of the base class's own.
    Plugin::IAudioProcessor* GetProcessor() override { return &withParams; }

    CProcessor withParams;
};

TEST_F(LoadAudioPluginAction, ParameterGesturesStandInForStateEvents)
{
    // The slot's value owns it; the bare pointer is kept to reach the parameters from the test.
    auto* plugin = new CPluginWithParams;
    slot->SetValue(CTestSlotValue(plugin));
    action = Make();
    ASSERT_TRUE(Connect(*action));
    DataModel::Objects::CCaptureParam& param = plugin->withParams.list.params[1];
    param.BeginCapture();
    param.SetValue(0.5);
    // A changed parameter counts as a changed state and is reported at once, still outside any
    // undo step.
    EXPECT_EQ(runsOutside, 1);
    param.EndCapture();
    // The end of the parameter's gesture plays the part of the plug-in's end of capture.
    EXPECT_EQ(runsInside, 1);

    slot->SetValue(CTestSlotValue(nullptr)); // released (and deleted with its listeners taken off)
    auto* again = new CPluginWithParams;
    slot->SetValue(CTestSlotValue(again));
    // Parameter 0 this time, where the first plug-in used parameter 1: the second plug-in is
    // listened to after the first was released, and so are both positions.
    again->withParams.list.params[0].SetValue(0.25);
    EXPECT_EQ(runsOutside, 2);
}

TEST_F(LoadAudioPluginAction, UndoTrackingOffKeepsCountingButEndsRunNothing)
{
    DataModel::Objects::CCaptureParam& tracking = PublishParam("tracking", 1.0);
    CFakeAudioPlugin& plugin = Load();
    action = Make({{"track_plugin_undo_param_id", "tracking"}});
    ASSERT_TRUE(Connect(*action));
    // Switched off after connecting, so the action has to read the parameter's present value and
    // not the one it started with.
    tracking.SetValue(0.0);
    EXPECT_FALSE(action->IsUndoTrackingOn());
    plugin.stateCapture.BeginCapture();
    plugin.stateChanged.Notify();
    plugin.stateCapture.EndCapture();
    // The change itself is still reported to the host; what tracking takes away is the undo step
    // at the gesture's end.
    EXPECT_EQ(runsOutside, 1);
    EXPECT_EQ(runsInside, 0);
}

TEST_F(LoadAudioPluginAction, UndoTrackingParameterUnboundWhenTrackingIsOff)
{
    PublishParam("tracking", 1.0);
    CFakeAudioPlugin& plugin = Load();
    // The attribute switches tracking off altogether, so the parameter has no say although it
    // exists and is 1.
    action = Make({{"track_plugin_undo", "0"}, {"track_plugin_undo_param_id", "tracking"}});
    ASSERT_TRUE(Connect(*action));
    EXPECT_EQ(timers.GetTimerCount(), 0); // no change timer and no state listeners
    plugin.stateChanged.Notify();
    EXPECT_EQ(runsOutside, 0);
}

TEST_F(LoadAudioPluginAction, BypassBothWays)
{
    CFakeAudioPlugin& plugin = Load();
    // Set before connecting: at connect the plug-in's state goes to the parameter, not the other
    // way round.
    plugin.processor.SetBypass(true);
    action = Make();
    ASSERT_TRUE(Connect(*action));
    EXPECT_EQ(bypass->GetValue(), 1.0);
    // From here the parameter leads, and the change reaches the plug-in at once.
    bypass->SetValue(0.0);
    EXPECT_FALSE(plugin.processor.IsBypassed());

    // Plug-ins may change bypass on another thread. The parameter must not be written there, so
    // the update is queued for the GUI thread.
    std::thread audio([&] { plugin.processor.SetBypass(true); });
    audio.join();
    EXPECT_EQ(bypass->GetValue(), 0.0); // posted, not yet run
    EXPECT_EQ(invoker.RunPending(), 1);
    EXPECT_EQ(bypass->GetValue(), 1.0);

    alive->SetValue(0.0); // while not alive the plug-in's bypass is not mirrored
    plugin.processor.SetBypass(false);
    EXPECT_EQ(bypass->GetValue(), 1.0);
}

TEST_F(LoadAudioPluginAction, BypassPolledWhenThePluginHasNoBypassEvents)
{
    auto* plugin = new CFakeAudioPlugin(2, 2);
    // Without bypass events the action cannot be told of a change and has to ask with a timer.
    plugin->processor.offersBypassEvents = false;
    slot->SetValue(CTestSlotValue(plugin));
    action = Make();
    ASSERT_TRUE(Connect(*action));
    EXPECT_EQ(timers.GetTimerCount(), 2); // the change timer and the bypass poll
    plugin->processor.SetBypass(true);
    // Nothing has ticked yet, so the parameter still has its old value.
    EXPECT_EQ(bypass->GetValue(), 0.0);
    timers.Tick();
    EXPECT_EQ(bypass->GetValue(), 1.0);
    alive->SetValue(0.0); // the poll does not look at "alive"
    plugin->processor.SetBypass(false);
    timers.Tick();
    EXPECT_EQ(bypass->GetValue(), 0.0);
    slot->SetValue(CTestSlotValue(nullptr));
    // Both timers go with the plug-in, while the action itself stays connected.
    EXPECT_EQ(timers.GetTimerCount(), 0);
}

// A skin reload disconnects and destroys the action while a command it posted is still queued:
// the command must not reach the freed action (AddressSanitizer reports it if it does).
TEST_F(LoadAudioPluginAction, CommandsPostedBeforeDisconnectDoNothing)
{
    CFakeAudioPlugin& plugin = Load();
    action = Make();
    ASSERT_TRUE(Connect(*action));
    // A second thread is needed: on the GUI thread these events would take effect at once and
    // leave nothing in the queue.
    std::thread other([&] {
        plugin.processor.SetBypass(true);   // posts the bypass update
        plugin.stateCapture.BeginCapture(); // a gesture with a change ...
        plugin.stateChanged.Notify();
        plugin.stateCapture.EndCapture(); // ... posts the gesture end
    });
    // The thread has ended, but its commands wait, since nothing here has run the invoker yet.
    other.join();
    action->Disconnect();
    action.reset();
    // Both commands, the bypass update and the gesture end, are still in the queue and are run.
    // They must notice that their action is gone and do nothing.
    EXPECT_EQ(invoker.RunPending(), 2);
    EXPECT_EQ(bypass->GetValue(), 0.0);
    EXPECT_EQ(runsInside, 0);
}

// Offers one data folder and records what the action asks for: the folders for which a scan action
// was made, how often the roots were requested, and what the scan action did.
class CFakeScanSupport : public IPluginScanSupport {
public:
    explicit CFakeScanSupport(std::string root) : m_root(std::move(root)) {}
    void GetScanOutputRoots(System::CRootPathList& roots) const override
    {
        ++rootsAsked;
        roots.AddFromText(m_root.c_str(), ';');
    }
    // Reached only for folders that were accepted, so the length of folders tells how many passed.
    // The new action is handed to the caller and writes into probe, which must outlive it.
    AppEngine::ICustomAction* CreateScanAction(const char* outputFolder) override
    {
        folders.emplace_back(outputFolder);
        return new AppEngine::Testing::CProbeCustomAction(probe, "scan", "alive", false);
    }

    std::vector<std::string> folders;
    AppEngine::Testing::SProbeJournal probe;
    // Counts the decisions: the roots are asked for whenever a folder is actually checked. Mutable
    // because the method that counts is const.
    mutable int rootsAsked = 0;

private:
    std::string m_root;
};

TEST_F(LoadAudioPluginAction, ScanOutputFolderConfinedToTheDataFolders)
{
    TestSupport::CTempFolder data;
    TestSupport::CTempFolder elsewhere;
    // The folder is created so that the accepted case names one that really exists.
    data.MakeFolder("Scan");
    CFakeScanSupport support(data.GetPath());
    scanSupport = &support;

    action = Make({{"scanner_output_path", data.Sub("Scan")}});
    ASSERT_TRUE(Connect(*action));
    ASSERT_NE(action->GetScanAction(), nullptr);
    EXPECT_EQ(support.folders, std::vector<std::string>{data.Sub("Scan")});
    // The scan action was connected along with the slot's: it found "alive" and was given the log.
    EXPECT_EQ(support.probe.entries, std::vector<std::string>{"scan:get alive found log"});
    action->Disconnect();

    // Three ways to leave the data folders: a folder elsewhere, a path that begins inside and
    // climbs out (Scan/../.. is the parent of the data folder), and a relative path.
    const std::string refused[] = {elsewhere.GetPath(), data.Sub("Scan/../.."), "relative/Scan"};
    for (const std::string& folder : refused) {
        // Cleared for each folder, so exactly one refusal is expected every time.
        log.Clear();
        auto other = Make({{"scanner_output_path", folder}});
        // A refused folder costs the slot its scan action but does not make Connect fail.
        EXPECT_TRUE(Connect(*other)) << folder;
        EXPECT_EQ(other->GetScanAction(), nullptr) << folder;
        EXPECT_EQ(Errors(), std::vector<std::string>{folder + ": Scan output folder refused (outside the data folders)."});
        other->Disconnect();
    }
    // Still the one accepted folder: no scan action was made for the refused ones.
    EXPECT_EQ(support.folders.size(), 1u);
    action.reset(); // its scan action records into support
}

// Every slot of a skin names the same scan folder: the actions of one load decide it once, each
// refusal is still reported by its own action, and a skin loaded again (its actions gone) decides
// afresh, so a folder that was a link out of the data folders and is now a folder inside them passes.
TEST_F(LoadAudioPluginAction, ScanFolderDecidedOncePerSkinLoad)
{
    TestSupport::CTempFolder data;
    TestSupport::CTempFolder elsewhere;
    // By its text the path lies inside the data folder, but the link leads out of it, so the
    // refusal must rest on where the path really ends.
    std::filesystem::create_directory_symlink(elsewhere.GetPath(), data.Sub("Scan"));
    CFakeScanSupport support(data.GetPath());
    CLoadAudioPluginActionFactory shared(&undo, &stateChanged, &support);
    factory = &shared;
    const std::string folder = data.Sub("Scan");
    {
        // Both actions are alive at once, which is what keeps the shared decision alive here; no
        // pass is started in this test.
        auto first = Make({{"scanner_output_path", folder}});
        auto second = Make({{"scanner_output_path", folder}});
        EXPECT_TRUE(Connect(*first));
        EXPECT_TRUE(Connect(*second));
        EXPECT_EQ(first->GetScanAction(), nullptr);
        EXPECT_EQ(second->GetScanAction(), nullptr);
        const std::string refusal = folder + ": Scan output folder refused (outside the data folders).";
        EXPECT_EQ(Errors(), (std::vector<std::string>{refusal, refusal}));
        // Two refusals were logged but the roots were asked for once, so the second action reused
        // the first one's decision.
        EXPECT_EQ(support.rootsAsked, 1);
        first->Disconnect();
        second->Disconnect();
    }
    // Removes the link itself and not the folder it points to, so a real folder can take the same
    // name.
    std::filesystem::remove(folder);
    data.MakeFolder("Scan");
    log.Clear();
    {
        auto again = Make({{"scanner_output_path", folder}});
        EXPECT_TRUE(Connect(*again));
        EXPECT_NE(again->GetScanAction(), nullptr);
        EXPECT_TRUE(Errors().empty());
        // The first two actions ended with their block and the decision went with them, so the
        // roots are asked for a second time.
        EXPECT_EQ(support.rootsAsked, 2);
        again->Disconnect();
    }
}

// A pre-parse makes, connects and drops one action at a time: the actions of one pass share the
// decision all the same, and the next pass decides afresh.
TEST_F(LoadAudioPluginAction, ScanFolderDecidedOncePerPass)
{
    TestSupport::CTempFolder data;
    TestSupport::CTempFolder elsewhere;
    std::filesystem::create_directory_symlink(elsewhere.GetPath(), data.Sub("Scan"));
    CFakeScanSupport support(data.GetPath());
    CLoadAudioPluginActionFactory shared(&undo, &stateChanged, &support);
    factory = &shared;
    const std::string folder = data.Sub("Scan");
    // From here the factory itself keeps the decision, because no action lives long enough to do
    // so.
    shared.OnPassStart();
    // Each action is destroyed before the next is made; without the pass every turn would ask for
    // the roots again.
    for (int i = 0; i < 3; ++i) {
        auto one = Make({{"scanner_output_path", folder}});
        EXPECT_TRUE(Connect(*one));
        EXPECT_EQ(one->GetScanAction(), nullptr);
        one->Disconnect();
    }
    // Sharing the decision must not swallow messages: three actions, three refusals.
    EXPECT_EQ(Errors().size(), 3u);
    EXPECT_EQ(support.rootsAsked, 1);
    std::filesystem::remove(folder);
    data.MakeFolder("Scan");
    // Starting a new pass drops the decision of the old one. Without this call the refusal of the
    // former link would still apply to the real folder.
    shared.OnPassStart();
    auto next = Make({{"scanner_output_path", folder}});
    EXPECT_TRUE(Connect(*next));
    EXPECT_NE(next->GetScanAction(), nullptr);
    EXPECT_EQ(support.rootsAsked, 2);
    next->Disconnect();
}

TEST_F(LoadAudioPluginAction, ExtraMenuActionsKeepTheirPositions)
{
    PublishParam("check0", 1.0);
    PublishParam("check1", 1.0);
    // The commands do nothing; only whether and where the actions are found matters here.
    model->AddAction("first", new DataModel::Objects::CAction(new TestSupport::CFunctionCommand([] {}), true), nullptr, 1);
    model->AddAction("second", new DataModel::Objects::CAction(new TestSupport::CFunctionCommand([] {}), true), nullptr, 1);
    // The middle entry is empty, and the check parameters are matched by position: check0 belongs
    // to "first", check1 to the separator.
    action = Make({{"extra_menu_actions_ids", "first;;second"}, {"extra_menu_checked_params_ids", "check0;check1"}});
    ASSERT_TRUE(Connect(*action));
    ASSERT_EQ(action->GetExtraMenuActions().size(), 3u);
    EXPECT_NE(action->GetExtraMenuActions()[0], nullptr);
    EXPECT_EQ(action->GetExtraMenuActions()[1], nullptr); // a separator
    EXPECT_NE(action->GetExtraMenuActions()[2], nullptr);
    EXPECT_NE(action->GetExtraMenuChecks()[0], nullptr);
    EXPECT_EQ(action->GetExtraMenuChecks()[1], nullptr); // no action at that position: its check is ignored
    // The check list has two entries for three positions; the one without an entry gets null.
    EXPECT_EQ(action->GetExtraMenuChecks()[2], nullptr);
    EXPECT_TRUE(Errors().empty());
}

using TestSupport::CFakeEditorControl;

TEST_F(LoadAudioPluginAction, EditorWindowFollowsThePlugin)
{
    DataModel::Objects::CCaptureParam& shown = PublishParam("shown", 1.0);
    DataModel::Objects::CCaptureParam& x = PublishParam("x", 40.0, 0.0, 1e9);
    DataModel::Objects::CCaptureParam& y = PublishParam("y", 50.0, 0.0, 1e9);
    CFakeAudioPlugin& first = Load();
    // Named, so the recorded calls tell this plug-in from the one that replaces it.
    first.info.SetName("First");
    action = Make({{"plugin_show_editor_param_id", "shown"},
                   {"plugin_editor_h_position_param_id", "x"},
                   {"plugin_editor_v_position_param_id", "y"},
                   {"display_prefix", "Slot 1: "}});
    std::vector<std::string> calls;
    // Set before Connect, because "shown" is already 1 and the editor is opened while connecting.
    action->SetEditorControl(std::make_unique<CFakeEditorControl>(calls));
    ASSERT_TRUE(Connect(*action));
    EXPECT_EQ(calls, (std::vector<std::string>{"open First", "prefix Slot 1: "})); // shown before: opened again

    calls.clear();
    (void)Load(); // replaced while open: the window stays, detached
    // The prefix sent to the window is made of display_prefix, the custom name and a slash: "Slot
    // 1: " becomes "Slot 1: Keys / ".
    customName->SetValue("Keys");
    // The first three calls come from the replacement, the last from the new name. There is no
    // "delete", so the window was kept.
    EXPECT_EQ(calls, (std::vector<std::string>{"detach", "prefix Slot 1: ", "open Fake Plug-in", "prefix Slot 1: Keys / "}));

    calls.clear();
    const int captures = undo.GetCaptures();
    slot->SetValue(CTestSlotValue(nullptr)); // removed: the window goes, its parameters are reset
    EXPECT_EQ(calls, std::vector<std::string>{"delete"});
    EXPECT_EQ(x.GetValue(), CLoadAudioPluginAction::kNoPosition);
    EXPECT_EQ(y.GetValue(), CLoadAudioPluginAction::kNoPosition);
    EXPECT_EQ(shown.GetValue(), 0.0);
    // Resetting the two positions and "shown" is one undo step together, not three.
    EXPECT_EQ(undo.GetCaptures(), captures + 1);
    EXPECT_EQ(undo.GetDepth(), 0);

    calls.clear();
    (void)Load(); // not shown: nothing opens
    EXPECT_TRUE(calls.empty());
}

TEST_F(LoadAudioPluginAction, TheShowEditorParameterOpensAndClosesTheActionsOwnWindow)
{
    // Gives the test windows without a screen. It is declared before the windows and the host, so
    // it outlives both.
    GUI::Native::COffscreenBackend backend;
    GUI::Native::CBackendWindows windows{backend, GUI::Native::CNativeLoop::Main()};
    TestSupport::CHostWidget host;
    // The fixture published a plain parameter under this name; it has to go before the real widget
    // can be added under the same identifier.
    model->GetObjects().Remove("veskUI.widget");
    ASSERT_TRUE(model->GetObjects().Add("veskUI.widget", host.NewFace(), true));
    DataModel::Objects::CCaptureParam& shown = PublishParam("shown", 0.0);
    auto* plugin = new TestSupport::CPluginWithEditor;
    slot->SetValue(CTestSlotValue(plugin));
    action = Make({{"plugin_show_editor_param_id", "shown"}});
    ASSERT_TRUE(Connect(*action));
    // No control was set by the test, so this is the one the action makes itself.
    IPluginEditorControl& editor = *action->GetEditorControl();
    EXPECT_FALSE(editor.HasWindow());

    shown.SetValue(1.0);
    EXPECT_TRUE(editor.IsWindowCreated());
    // The plug-in's editor was opened once, under one parent.
    EXPECT_EQ(plugin->editor.parents.size(), 1u);
    shown.SetValue(0.0);
    // Hiding destroys the native window but keeps the control's window object, so the next show
    // can create it again.
    EXPECT_TRUE(editor.HasWindow());
    EXPECT_FALSE(editor.IsWindowCreated());
    EXPECT_EQ(plugin->editor.closes, 1);

    // The user's close turns the parameter off as one undo step, destroying nothing twice.
    shown.SetValue(1.0);
    // Must hold before going on, as the native handle is used below.
    ASSERT_TRUE(editor.IsWindowCreated());
    // Both counts are taken after the reopening, so the checks below measure the user's close
    // alone.
    const int captures = undo.GetCaptures();
    const int closes = plugin->editor.closes;
    // Valid because the action's own control is of this class; a control set by a test would not
    // be.
    auto& window = static_cast<CPluginEditorControl&>(editor);
    // Closes the way a user would, from the native window's side, so the parameter has to follow
    // the window here.
    EXPECT_TRUE(static_cast<GUI::Native::CNativeWindow*>(window.GetWindow()->GetNativeHandle())->PerformClose());
    EXPECT_EQ(shown.GetValue(), 0.0);
    EXPECT_EQ(undo.GetCaptures(), captures + 1);
    // One close: the change of the parameter that follows must not close the plug-in's editor a
    // second time.
    EXPECT_EQ(plugin->editor.closes, closes + 1);
    EXPECT_TRUE(editor.HasWindow());
    action->Disconnect();
    // The action has to go here and not in the fixture's destructor, because the host, the windows
    // and the backend are locals that are gone by then.
    action.reset();
}

TEST_F(LoadAudioPluginAction, TheHostWidgetCarriesTheEditorWindowAlong)
{
    GUI::Native::COffscreenBackend backend;
    GUI::Native::CBackendWindows windows{backend, GUI::Native::CNativeLoop::Main()};
    TestSupport::CHostWidget host;
    model->GetObjects().Remove("veskUI.widget");
    ASSERT_TRUE(model->GetObjects().Add("veskUI.widget", host.NewFace(), true));
    (void)PublishParam("shown", 1.0);
    auto* plugin = new TestSupport::CPluginWithEditor;
    slot->SetValue(CTestSlotValue(plugin));
    action = Make({{"plugin_show_editor_param_id", "shown"}});
    ASSERT_TRUE(Connect(*action));
    IPluginEditorControl& editor = *action->GetEditorControl();
    ASSERT_TRUE(editor.IsWindowCreated()) << "shown at connect";

    // Takes away the host's native view while "shown" stays 1, so the editor's native window goes
    // but may come back.
    host.widget.Destroy();
    EXPECT_TRUE(editor.HasWindow());
    EXPECT_FALSE(editor.IsWindowCreated()) << "the host's native view went";
    // Creates the host widget's view again in the same host window; the editor window must
    // reappear without anyone touching "shown".
    ASSERT_TRUE(host.widget.CreateIn(*static_cast<GUI::Native::CNativeWindow*>(host.window.GetNativeHandle())->GetContentView()));
    EXPECT_TRUE(editor.IsWindowCreated()) << "and came back";

    // Opens are counted from here, as the plug-in's editor has already been opened twice by now.
    const size_t opens = plugin->editor.parents.size();
    // As the toolkit will tell it once a widget moves into another window (it does not yet).
    static_cast<Core::CEventProvider&>(host.widget.GetWindowChangedEvent()).Notify();
    EXPECT_EQ(plugin->editor.parents.size(), opens + 1) << "opened again under the widget's window";
    EXPECT_TRUE(editor.IsWindowCreated());
    // As above, the action lets go while the host and the windows still exist.
    action->Disconnect();
    action.reset();
}

TEST_F(LoadAudioPluginAction, SlotsWithTheSameLoadSaveFoldersShareOneFileMenu)
{
    PublishParam("routing", 0.0);
    TestSupport::CTempFolder folder;
    // Each slot from a factory of its own, and every slot from one factory, which keeps the key of
    // the last folders it was given: other folders or file types between two slots with the same
    // ones must not give them the key of the texts in between.
    for (const bool oneFactory : {false, true}) {
        SCOPED_TRACE(oneFactory ? "one factory" : "a factory per slot");
        CLoadAudioPluginActionFactory shared(&undo, &stateChanged, scanSupport);
        factory = oneFactory ? &shared : nullptr;
        // The registry belongs to the whole process, so counts are compared with what was there
        // before.
        const size_t before = CSharedDirectoryMenuBuilders::GetCount();
        // The four slots are made in the order A, B, A, A with file types. The second A comes
        // right after B, which catches a factory that would answer with its last key without
        // comparing the texts.
        auto first = Make({{"load_save_object_id", "routing"}, {"load_save_directories", folder.GetPath()}});
        auto other = Make({{"load_save_object_id", "routing"}, {"load_save_directories", folder.Sub("Other")}});
        auto second = Make({{"load_save_object_id", "routing"}, {"load_save_directories", folder.GetPath()}});
        auto typed = Make({{"load_save_object_id", "routing"},
                           {"load_save_directories", folder.GetPath()},
                           {"load_save_file_types", "*.preset"}});
        ASSERT_NE(first->GetFileMenuBuilder(), nullptr);
        EXPECT_EQ(first->GetFileMenuBuilder(), second->GetFileMenuBuilder());
        EXPECT_NE(first->GetFileMenuBuilder(), other->GetFileMenuBuilder());
        EXPECT_NE(first->GetFileMenuBuilder(), typed->GetFileMenuBuilder());
        // Four slots but three builders: first and second share theirs.
        EXPECT_EQ(CSharedDirectoryMenuBuilders::GetCount(), before + 3);
        typed.reset();
        ASSERT_NE(first->GetSaveDialogAction(), nullptr);
        ASSERT_NE(first->GetLoadObjectAction(), nullptr);
        EXPECT_TRUE(Connect(*first)) << (Errors().empty() ? "" : Errors().front());
        {
            // The first slot's menu binds the shared file menu to the slot's current file; the slot
            // going away leaves the menu listening to nothing of it.
            CSlotMenu menu;
            first->BuildSlotMenu(menu);
        }
        first->Disconnect();

        // A bare pointer, valid after first is gone because second still holds the builder.
        AppEngine::CDirectoryMenuBuilder* held = second->GetFileMenuBuilder();
        first.reset();
        // The binding to the first slot's file was undone as that slot went; otherwise the shared
        // menu would keep a pointer into a destroyed action.
        EXPECT_EQ(held->GetPathString(), nullptr);
        EXPECT_EQ(second->GetFileMenuBuilder(), held); // still held by the second slot
        // typed took its builder with it. first gave up its share of a builder that second still
        // holds, so two remain: the shared one and other's.
        EXPECT_EQ(CSharedDirectoryMenuBuilders::GetCount(), before + 2);
        second.reset();
        other.reset();
        EXPECT_EQ(CSharedDirectoryMenuBuilders::GetCount(), before);
        // Without load_save attributes a slot takes no builder at all.
        EXPECT_EQ(Make()->GetFileMenuBuilder(), nullptr);
        // shared ends with this turn of the loop, so the field must not keep its address.
        factory = nullptr;
    }
}

// A slot still holding its file menu when the process ends (an editor that a static or a host's
// own end destroys, after the registry's static was made) releases it as the exit runs: the
// registry outlives every holder, and the process ends cleanly.
TEST(SharedDirectoryMenuBuilders, AHolderDestroyedAsTheProcessEndsReleasesItsBuilder)
{
    // Runs the block in a child process that really exits, since destructors of statics run only
    // then. The exit code is 0 only if that ending goes through.
    EXPECT_EXIT(
        {
            struct SHolder {
                std::string key;
                ~SHolder()
                {
                    // Acquire fills the key, so an empty one means that nothing was taken and
                    // nothing is to be released.
                    if (!key.empty())
                        CSharedDirectoryMenuBuilders::Release(key);
                }
            };
            // Made before the registry's first use, so destroyed after it.
            static SHolder holder;
            Containers::CNamedAttributes attributes;
            attributes.SetValue("directories", "/nonexistent-lumbra-folder");
            (void)CSharedDirectoryMenuBuilders::Acquire(attributes, holder.key);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// The program pre-parses its main window's skin on a thread of its own, whose slot actions take
// their file menus while the main thread may take or drop others.
TEST(SharedDirectoryMenuBuilders, ThreadsTakingAndDroppingBuildersAtOnceLeaveTheRegistryWhole)
{
    // 4 threads with 300 turns make 1200 rounds, each taking and dropping two builders.
    constexpr int kThreads = 4;
    constexpr int kTurns = 300;
    const size_t before = CSharedDirectoryMenuBuilders::GetCount();
    // The threads only count, and the expectation is checked once, after they have been joined.
    std::atomic<int> mismatches{0};
    // Holds the threads until all four are ready, so that their turns really overlap.
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // The same folder in every thread, so one entry is taken and released by several
            // holders at once, while the second folder has the thread's number in its name and is
            // used by that thread alone.
            Containers::CNamedAttributes shared;
            shared.SetValue("directories", "/nonexistent-lumbra-shared");
            Containers::CNamedAttributes own;
            own.SetValue("directories", ("/nonexistent-lumbra-" + std::to_string(t)).c_str());
            start.arrive_and_wait();
            for (int turn = 0; turn < kTurns; ++turn) {
                std::string sharedKey;
                std::string ownKey;
                AppEngine::CDirectoryMenuBuilder& a = CSharedDirectoryMenuBuilders::Acquire(shared, sharedKey);
                AppEngine::CDirectoryMenuBuilder& b = CSharedDirectoryMenuBuilders::Acquire(own, ownKey);
                // While both are held they must be two different builders, and the menu of the
                // thread's own key must be there.
                if (&a == &b || CSharedDirectoryMenuBuilders::GetMenu(ownKey) == nullptr)
                    ++mismatches;
                CSharedDirectoryMenuBuilders::Release(ownKey);
                CSharedDirectoryMenuBuilders::Release(sharedKey);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
    // Every Acquire was matched by a Release, so a lost or doubled count would show up as a
    // difference here.
    EXPECT_EQ(CSharedDirectoryMenuBuilders::GetCount(), before);
}

TEST_F(LoadAudioPluginAction, LoadSaveObjectThatDoesNotExistFailsConnect)
{
    action = Make({{"load_save_object_id", "no such object"}});
    // Unlike the scan folder or the extra copy object, an object named for load and save has to
    // exist.
    EXPECT_FALSE(Connect(*action));
}

TEST_F(LoadAudioPluginAction, CopyPasteExtraObjectBoundOnlyWhenItExists)
{
    PublishParam("extra", 0.5);
    action = Make({{"copy_paste_extra_object_id", "extra"}});
    ASSERT_TRUE(Connect(*action));
    // The one object is offered in both directions, as provider for copying and as receiver for
    // pasting.
    ASSERT_NE(action->GetExtraDataProvider(), nullptr);
    ASSERT_NE(action->GetExtraDataReceiver(), nullptr);
    EXPECT_FALSE(action->GetExtraDataProvider()->GetDataType().empty());
    action->Disconnect();
    // Both depend on an object of the model, so the provider must not outlast the connection.
    EXPECT_EQ(action->GetExtraDataProvider(), nullptr);

    // Replaces the first action, which has been disconnected above and may therefore be destroyed
    // here.
    action = Make({{"copy_paste_extra_object_id", "no such object"}});
    ASSERT_TRUE(Connect(*action));
    EXPECT_EQ(action->GetExtraDataProvider(), nullptr);
    EXPECT_TRUE(Errors().empty()); // skipped without a message
}

// Created by name from a skin's ACTION element and connected by the skin model.
TEST(LoadAudioPluginActionInASkin, BindsThroughTheElementsAttributes)
{
    // Here no test code makes or connects the action: parsing the skin element does both, through
    // the factory registered under the element's type.
    AppEngine::Testing::SActionModelFixture f;
    ASSERT_TRUE(
        f.factory->RegisterCustomActionFactory("load_plugin_action", new CLoadAudioPluginActionFactory(nullptr, nullptr), true));
    auto* slot = new DataModel::Objects::CCaptureCustomProperty;
    ASSERT_TRUE(f.model->AddCustomProperty("dsp.input_property2", slot, nullptr, 1));
    for (const char* id : {"dsp.sample_rate", "alive", "loaded"})
        f.PublishParam(id, 1.0);
    auto* name = new DataModel::Objects::CCaptureString;
    ASSERT_TRUE(f.model->AddString("name", name, nullptr, 1));
    // In the slot before parsing, so the name checked next is the one written while connecting.
    slot->SetValue(CTestSlotValue(new CFakeAudioPlugin(2, 2)));
    ASSERT_TRUE(f.Parse(R"X(<ACTION type="load_plugin_action" id="slot2" plugin_property_id="dsp.input_property2"
        plugin_name_string_id="name" plugin_loaded_param_id="loaded"/>)X"));
    EXPECT_STREQ(name->GetValue(), "Fake Plug-in");
    // The action made from the element goes on listening after Parse has returned.
    slot->SetValue(CTestSlotValue(nullptr));
    EXPECT_STREQ(name->GetValue(), "Plug-In Missing!");
}

} // namespace
} // namespace Vesk::Audio::PluginHost

namespace Vesk::Audio::PluginHost {
namespace {

// The slot's parameter mapping through the action: the mapped parameters follow the plug-in, the
// mapping property and "alive"; the menu's failures show their boxes.
TEST_F(LoadAudioPluginAction, TheMappingFollowsThePluginTheTableAndAlive)
{
    PublishSlot("map");
    // The only control available for mapping. The plug-in has two parameters, so mapping both must
    // run out of controls.
    PublishParam("m0", 0.0, 0.0, 1.0);
    auto* plugin = new CPluginWithParams;
    slot->SetValue(CTestSlotValue(plugin));
    action = Make({{"param_mapping_property_id", "map"}, {"mapping_parameters_ids", "m0"}});
    ASSERT_TRUE(Connect(*action));
    CParamsMappingEditor* mapping = action->GetMappingEditor();
    ASSERT_NE(mapping, nullptr);
    // The plug-in is loaded, but the property holds no mapping yet.
    EXPECT_EQ(mapping->GetMappedParametersCount(), 0u);

    // Records the message boxes, so that failures can be checked without anyone having to answer
    // them.
    TestSupport::CRecordingMessageBoxes boxes;
    EXPECT_TRUE(action->ApplyParamMappingFromMenu(1));
    EXPECT_EQ(mapping->GetMappedParametersCount(), 1u); // rebuilt after the table changed
    alive->SetValue(0.0);
    // While "alive" is 0 the mapped parameters are taken down, but the table in the property
    // stays, so setting it back to 1 is enough to restore them.
    EXPECT_EQ(mapping->GetMappedParametersCount(), 0u);
    alive->SetValue(1.0);
    EXPECT_EQ(mapping->GetMappedParametersCount(), 1u);

    EXPECT_FALSE(action->ApplyParamMappingFromMenu(0)); // the one control is taken
    EXPECT_FALSE(action->MapAllParamsFromMenu());       // two parameters, one control
    // One box for each of the two failures and none for the mapping that succeeded before.
    ASSERT_EQ(boxes.GetBoxes().size(), 2u);
    EXPECT_EQ(boxes.GetBoxes()[0].messageText, "Parameter Mapping Failed");
    EXPECT_EQ(boxes.GetBoxes()[0].informativeText, "Could not map parameter: all controls are already assigned.");
    EXPECT_EQ(boxes.GetBoxes()[1].messageText, "Not Enough Controls for All Parameters");
    EXPECT_EQ(boxes.GetBoxes()[1].informativeText, "All parameters could not be mapped: not enough controls available.");
    EXPECT_EQ(mapping->GetMappedParametersCount(), 1u); // what could be mapped stays mapped

    action->ToggleLearnMode();
    // Switched on so that the next step can show it being ended by the plug-in's removal.
    EXPECT_TRUE(mapping->IsLearnMode());
    slot->SetValue(CTestSlotValue(nullptr)); // the plug-in goes: learn mode and mapped parameters too
    EXPECT_FALSE(mapping->IsLearnMode());
    // Without a plug-in there is nothing to drive, although the table keeps its entry for the next
    // one.
    EXPECT_EQ(mapping->GetMappedParametersCount(), 0u);
    slot->SetValue(CTestSlotValue(new CPluginWithParams)); // the table still maps parameter 0
    EXPECT_EQ(mapping->GetMappedParametersCount(), 1u);
    (void)invoker.RunPending();
}

} // namespace
} // namespace Vesk::Audio::PluginHost
