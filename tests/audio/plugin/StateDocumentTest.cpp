/*
 * Checks how a plug-in's state is written to a document and read back: which keys a context
 * writes, and what a load does with keys that are present, absent, outdated or malformed. The
 * usual path is to set values, serialize them, change the live values, load the document and
 * compare. Stored, live and default values are chosen to differ where possible, so the result
 * tells which of them won. The fixture builds the internals around a small DSP core and keeps a
 * raw pointer to it, so tests can read its state and call counters directly. Documents come in
 * complete and partial form, and the context they carry decides which keys a load may apply.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/dsp/core/CIOConfiguration.h"
#include "audio/dsp/core/IPersistentStateRevision.h"
#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/serialization/CIncrementalMemDataObject.h"
#include "framework/core/serialization/CIncrementalSnapshotMatcher.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "framework/datamodel/objects/GenericPropertyValueWrapper.h"
#include "framework/datamodel/objects/MetadataReaders.h"
#include "framework/math/CConstantFunction.h"
#include "tests/audio/plugin/UserFoldersFixture.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/allocation/CAllocationCounter.h"
#include "tests/support/plugin/CFakeDSPCore.h"
#include "tests/support/plugin/CInternalsHarness.h"
#include "tests/support/serialization/CIncrementalView.h"
#include "tests/support/serialization/CWriter.h"

namespace Vesk::Audio::Plugin {
namespace {

using Serialization::CMemDataObject;

// The DSP core's own savable state: one number.
class CLevelState : public Serialization::ISerializable {
public:
    bool Serialize(Serialization::IWriteDataStream& stream) const override { return stream.WriteInt("level", level); }
    // A missing "level" has two meanings: a partial stream says it did not change, so the old
    // number stays, while a complete stream says it is at its default, so it becomes 0. With level
    // 9 and no key, a partial read leaves 9 and a complete one gives 0.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        int32_t value = 0;
        if (stream.ReadInt("level", value))
            level = value;
        else if (!stream.IsIncremental())
            level = 0;
        return true;
    }
    int32_t level = 0;
};

// "Gain", "Mode", a third parameter, the string "Label", the private parameter "Hidden" (default
// 1), the curve "Shape" (default constant 1), two I/O configurations and a persistent state.
class CStateCore : public TestSupport::CFakeDSPCore {
public:
    // Index 0 is the bypass in the tests below, so "Gain" is index 1, "Mode" index 2 and the third
    // parameter index 3. That makes four input parameters in a saved document, p0 to p3.
    CStateCore() : CFakeDSPCore(3, true)
    {
        m_inputPrivateParams.GetVector().SetCount(1, false);
        auto& hidden = m_inputPrivateParams.GetVector()[0];
        hidden.SetName("Hidden");
        // The tests put 4.0 and 7.0 in this parameter, so the range must reach beyond both.
        // Neither equals the default 1.0, which lets a test tell a reset from a kept or a restored
        // value.
        hidden.SetMax(10.0);
        hidden.SetDefault(1.0);
        m_inputCurves.GetVector().SetCount(1, false);
        m_inputCurves.GetVector()[0].SetName("Shape");
        m_inputCurves.GetVector()[0].SetDefaultFunction(Math::CConstantFunction(1.0));
        // Two entries make 0 and 1 the valid indexes for "selectedIOConfig"; the test of that key
        // uses 2 as the first index past the end.
        const DSP::CIOConfiguration list[2] = {DSP::CIOConfiguration(2, 2), DSP::CIOConfiguration(1, 1)};
        m_processInfo = DSP::CProcessInfo(2, list, 0);
    }
    // Hands out the address of a member, so the core stays the owner and the pointer is good only
    // as long as the core lives.
    Serialization::ISerializable* GetPersistentState() override { return &state; }
    // Only counts the calls. The tests set state.level by hand, so a refresh leaves the number
    // alone and shows up in the counter alone.
    void UpdatePersistentState() override { ++updated; }
    void ApplyPersistentState() override { ++applied; }

    CLevelState state;
    int updated = 0;
    int applied = 0;
};

// A serialization context with an "ApplicativeContext" (none for a host's state).
struct CContext {
    // With neither an applicative context nor the lock the object counts as empty and Get()
    // returns null, so the document gets no attributes at all rather than an empty set. Get()
    // otherwise points into this object, which is why the tests declare it before the document
    // that receives the pointer.
    explicit CContext(const char* applicative, bool hostLocked = false)
    {
        if (applicative != nullptr)
            attributes.SetValue("ApplicativeContext", applicative);
        if (hostLocked)
            attributes.SetValue("host_controller_locked", "true");
        empty = applicative == nullptr && !hostLocked;
    }
    [[nodiscard]] const Containers::IConstNamedAttributes* Get() const { return empty ? nullptr : &attributes; }

    Containers::CNamedAttributes attributes;
    bool empty = true;
};

// The same with a count of its state's revisions.
class CRevisedStateCore : public CStateCore, public DSP::IPersistentStateRevision {
public:
    // The number changes only when a test raises it, so a test decides exactly when the core
    // claims to have a new state.
    uint32_t GetPersistentStateRevision() const noexcept override { return revision; }
    uint32_t revision = 0;
};

struct StateDocumentTest : ::testing::Test {
    // Declared before the harness so that the folders are created first and destroyed last: the
    // harness is configured with paths inside them.
    PluginTest::CUserFoldersFixture folders;
    TestSupport::CInternalsHarness plugin;
    // Borrowed for inspection. SetUp hands the object over in the creation record and the fixture
    // does not delete it, so use it only while the built plug-in exists.
    CStateCore* core = nullptr;

    // A derived fixture swaps the core by overriding this. It is called from SetUp and not from a
    // constructor, because a virtual call made in the base constructor would not reach the
    // override.
    virtual CStateCore* MakeCore() { return new CStateCore; }
    void SetUp() override
    {
        // Both folders have to be in the configuration before Build. They are kept apart so that a
        // stored path can be seen to resolve against one or the other.
        plugin.config.paths.presets = folders.temp.Sub("factory");
        plugin.config.paths.userPresets = folders.temp.Sub("user");
        CAudioPluginCreationRecord record;
        record.features.ioConfigurationSelection = true;
        core = MakeCore();
        record.dspCore = core;
        plugin.Build(record);
    }
    CAudioPluginInternalsBase& Internals() { return *plugin.internals; }
    // The getter returns a new char array that the caller must free. The temporary unique_ptr
    // lives until the end of the full expression, so the string has copied the text before the
    // array is deleted. Path() and Label() work the same way.
    std::string Name() { return std::unique_ptr<char[]>(Internals().GetCurrentPresetName()).get(); }
    std::string Path() { return std::unique_ptr<char[]>(Internals().GetCurrentPresetPath()).get(); }
    double Hidden() { return Internals().GetPrivateInputParams().GetVector()[0].GetValue(); }
    std::string Label() { return std::unique_ptr<char[]>(Internals().GetInputStrings().GetFactory(0).CreateValue()).get(); }
    std::string User(const char* file) { return plugin.config.paths.userPresets + "/" + file; }
    // Offers the same document in either form. The view wraps the stream and makes it read as
    // incremental, so one document can show both rules for missing keys. The view refers to the
    // stream and lives only for this call.
    bool Load(const Serialization::IReadDataStream& stream, bool partial)
    {
        if (!partial)
            return Internals().DeSerialize(stream);
        TestSupport::CIncrementalView view(stream);
        return Internals().DeSerialize(view);
    }
};

TEST_F(StateDocumentTest, EachContextWritesItsOwnKeys)
{
    // Keys that a "Preset" document must leave out, since they describe the session and not the
    // sound. The first one, "selectedIOConfig", has its own column in the table because "Init"
    // leaves it out too.
    const char* presetOnly[] = {"selectedIOConfig",
                                "progName",
                                "currentPresetFilePath",
                                "currentPresetFileRoot",
                                "MIDIProgramChangeChannel",
                                "MIDINextPresetSetting",
                                "MIDIPrevPresetSetting",
                                "MIDINextBankSetting",
                                "MIDIPrevBankSetting",
                                "cycleNextPrevPresetInBank",
                                "midiOutForProgramChangeEnabled",
                                "midiOutForBankSelectEnabled"};
    // Keys expected whatever the context is, an unknown one included.
    const char* always[] = {"version",         "MIDIInputDefault", "MIDIOutputDefault", "inputParams",
                            "privInputParams", "inputStrings",     "inputCurves",       "internalDSPState"};
    struct Row {
        const char* context;
        bool withPresetKeys;
        bool withIOConfig;
    };
    // "Other" is a name with no rule of its own and must behave like no context: both columns are
    // true, as in the first row.
    for (const Row& row : {Row{nullptr, true, true}, Row{"Undo", true, true}, Row{"Init", true, false},
                           Row{"Preset", false, false}, Row{"Other", true, true}}) {
        SCOPED_TRACE(row.context != nullptr ? row.context : "(none)");
        CContext context(row.context);
        CMemDataObject document(context.Get());
        ASSERT_TRUE(Internals().Serialize(document));
        int32_t version = 0;
        ASSERT_TRUE(document.ReadInt("version", version));
        EXPECT_EQ(version, 4);
        for (const char* key : always)
            EXPECT_TRUE(document.HasValue(key)) << key;
        for (const char* key : presetOnly) {
            // For "Init" this gives false for "selectedIOConfig" and true for "progName"; for
            // "Preset" it gives false for both.
            const bool expected = std::string(key) == "selectedIOConfig" ? row.withIOConfig : row.withPresetKeys;
            EXPECT_EQ(document.HasValue(key), expected) << key;
        }
        // The global default CC settings are followed: the lists are not written.
        EXPECT_FALSE(document.HasValue("MIDIInputSettings"));
        EXPECT_FALSE(document.HasValue("MIDIOutputSettings"));
    }
}

// Contexts x complete or partial stream x the keys present or absent: the preset identity, a
// parameter ("Gain") and the program change channel.
TEST_F(StateDocumentTest, LoadTableOfContextsStreamsAndKeys)
{
    // The global setting is the fallback for a missing channel. With 11 here, 7 in the stored
    // document and 3 in the live plug-in, the channel after a load names its source.
    plugin.config.settings.SetProgramChangeChannel(11);
    struct Row {
        const char* context;
        bool partial;
        bool present;
        const char* name;
        const char* pathFile; // null: empty path
        double gain;
        int channel;
    };
    // No context and "Undo" act alike. When the keys are absent from a complete stream the path is
    // emptied but the name stays "Before", gain returns to 0.5 and the channel to the global 11.
    // "Init" follows the same rules for gain and channel but leaves the preset identity alone.
    // "Preset" leaves the channel alone as well, so it ends at 3 in all four of its rows.
    const Row rows[] = {
        {nullptr, false, true, "Lead", "Lead.preset", 0.8, 7},      {nullptr, false, false, "Before", nullptr, 0.5, 11},
        {nullptr, true, true, "Lead", "Lead.preset", 0.8, 7},       {nullptr, true, false, "Before", "Before.preset", 0.2, 3},
        {"Undo", false, true, "Lead", "Lead.preset", 0.8, 7},       {"Undo", false, false, "Before", nullptr, 0.5, 11},
        {"Undo", true, true, "Lead", "Lead.preset", 0.8, 7},        {"Undo", true, false, "Before", "Before.preset", 0.2, 3},
        {"Init", false, true, "Before", "Before.preset", 0.8, 7},   {"Init", false, false, "Before", "Before.preset", 0.5, 11},
        {"Init", true, true, "Before", "Before.preset", 0.8, 7},    {"Init", true, false, "Before", "Before.preset", 0.2, 3},
        {"Preset", false, true, "Before", "Before.preset", 0.8, 3}, {"Preset", false, false, "Before", "Before.preset", 0.5, 3},
        {"Preset", true, true, "Before", "Before.preset", 0.8, 3},  {"Preset", true, false, "Before", "Before.preset", 0.2, 3},
    };
    // The source state, written with every key.
    Internals().SetCurrentPresetPath(User("Lead.preset").c_str());
    plugin.SetParam(1, 0.8);
    Internals().SetProgramChangeChannel(7);
    // Serialized without a context, because a "Preset" context would leave out the identity and
    // channel keys that the rows need.
    CMemDataObject source;
    ASSERT_TRUE(Internals().Serialize(source));
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.context != nullptr ? row.context : "(none)") + (row.partial ? " partial" : " complete") +
                     (row.present ? " present" : " absent"));
        CContext context(row.context);
        // The values are copied from the source into a document that carries the row's context. A
        // "Preset" document therefore does hold the channel 7 and the path of "Lead", and the row
        // proves that the reader passes them over, not merely that the writer omits them.
        CMemDataObject document(context.Get());
        ASSERT_TRUE(source.WriteValuesTo(document));
        if (!row.present) {
            // "currentPresetFileRoot" stays in the document, so the absent rows also cover a root
            // that comes without its path.
            for (const char* key : {"progName", "currentPresetFilePath", "inputParams", "MIDIProgramChangeChannel"})
                ASSERT_TRUE(document.RemoveValue(key));
        }
        // The live state is set again for each row, since the load of the row before may have
        // changed all three. Setting the path also sets the name, which the assertion below relies
        // on.
        Internals().SetCurrentPresetPath(User("Before.preset").c_str());
        plugin.SetParam(1, 0.2);
        Internals().SetProgramChangeChannel(3);
        ASSERT_EQ(Name(), "Before");

        EXPECT_TRUE(Load(document, row.partial));
        EXPECT_EQ(Name(), row.name);
        EXPECT_EQ(Path(), row.pathFile != nullptr ? User(row.pathFile) : std::string());
        EXPECT_EQ(plugin.Param(1), row.gain);
        EXPECT_EQ(Internals().GetProgramChangeChannel(), row.channel);
    }
}

TEST_F(StateDocumentTest, OlderVersionsResetOrKeepWhatTheyPredate)
{
    CMemDataObject document;
    // Stored are 4.0, "stored" and 9; the live values set before each load are 7.0, "changed" and
    // 2; the defaults are 1.0, "label" and 0. No two of these agree, so each expected value has
    // one possible source.
    Internals().GetPrivateInputParams().GetVector()[0].SetValue(4.0);
    Internals().GetInputStrings().GetFactory(0).SetValue("stored");
    core->state.level = 9;
    ASSERT_TRUE(Internals().Serialize(document));
    struct Row {
        int version; // -1: no "version" at all
        double hidden;
        const char* label;
        int level;
    };
    // Without a version, or at version 2, the private parameter and the string go back to their
    // defaults although the document holds values for them. The DSP state is read only at version
    // 4; before that it is kept, not reset: level stays 2 and becomes neither 9 nor 0.
    for (const Row& row :
         {Row{-1, 1.0, "label", 2}, Row{2, 1.0, "label", 2}, Row{3, 4.0, "stored", 2}, Row{4, 4.0, "stored", 9}}) {
        SCOPED_TRACE(row.version);
        // Each row edits its own copy, so a version removed or overwritten in one row does not
        // carry into the next.
        CMemDataObject copy(document);
        if (row.version < 0)
            ASSERT_TRUE(copy.RemoveValue("version"));
        else
            ASSERT_TRUE(copy.WriteInt("version", row.version));
        Internals().GetPrivateInputParams().GetVector()[0].SetValue(7.0);
        Internals().GetInputStrings().GetFactory(0).SetValue("changed");
        core->state.level = 2;
        EXPECT_TRUE(Internals().DeSerialize(copy));
        EXPECT_EQ(Hidden(), row.hidden);
        EXPECT_EQ(Label(), row.label);
        EXPECT_EQ(core->state.level, row.level);
    }
}

// The end of a load, in the order the plug-in promises: the input objects' captures are released,
// the host hears that the state changed, and only then do the model and the interface hear that
// the change ended, finding every object free.
TEST(StateDocumentOrder, CapturesAreReleasedAndTheHostToldBeforeTheChangeEnds)
{
    std::vector<std::string> events;
    // The interface object is created before the parameters exist, so it holds a reference to this
    // pointer and sees the address once it is assigned after Build. EndStateChange dereferences
    // it, so it must be set before the first load.
    const Core::IConstCapture* gain = nullptr;
    class CRecordingGUI : public ICustomPluginGUI {
    public:
        CRecordingGUI(std::vector<std::string>& events, const Core::IConstCapture*& gain) : m_events(events), m_gain(gain) {}
        bool Open(void*) override { return false; }
        void Show(bool) override {}
        void Close() override {}
        bool SetZoom(double) override { return true; }
        CSize GetSize() const override { return {}; }
        Core::IEventProvider& GetSizeEvents() override { return m_sizeEvents; }
        void SetConnections(const CGUIConnections*) override {}
        void BeginStateChange() override { m_events.push_back("interface: change begins"); }
        void EndStateChange() override
        {
            // Records whether the parameter is still captured at the moment of the call, so the
            // test checks the condition the interface finds as well as the order of the events.
            m_events.push_back(std::string("interface: change ended, gain ") + (m_gain->IsCapturing() ? "captured" : "free"));
        }
        bool Serialize(Serialization::IWriteDataStream&) override { return true; }
        bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }

    private:
        std::vector<std::string>& m_events;
        const Core::IConstCapture*& m_gain;
        Core::CEventProvider m_sizeEvents;
    };
    PluginTest::CUserFoldersFixture folders;
    TestSupport::CInternalsHarness plugin;
    CAudioPluginCreationRecord record;
    record.dspCore = new CStateCore;
    record.customGUI = new CRecordingGUI(events, gain);
    TestSupport::CFunctionCommand hostUpdate([&] { events.push_back("host: state changed"); });
    plugin.Build(record, "App", &hostUpdate);
    gain = &plugin.params->GetVector()[1];
    TestSupport::CFunctionCommand captureEnd([&] { events.push_back("gain: capture released"); });
    plugin.params->GetVector()[1].GetEndCaptureEventProvider().AddListenerRef(captureEnd);

    CMemDataObject document;
    ASSERT_TRUE(plugin.internals->Serialize(document));
    // Drops whatever was recorded while building and serializing, so that the first entry belongs
    // to the load.
    events.clear();
    EXPECT_TRUE(plugin.internals->DeSerialize(document));
    // Objects whose value the load changed may tell the host on the way; the end is fixed.
    const auto released = std::find(events.begin(), events.end(), "gain: capture released");
    ASSERT_NE(released, events.end()) << ::testing::PrintToString(events);
    EXPECT_EQ(events.front(), "interface: change begins") << ::testing::PrintToString(events);
    // Compares everything from the first release to the end of the list. An extra event after the
    // release, or a second release, fails the test, while events between the start and the release
    // are allowed.
    EXPECT_EQ(std::vector<std::string>(released, events.end()),
              (std::vector<std::string>{"gain: capture released", "host: state changed", "interface: change ended, gain free"}));
    // The listener was added by reference and captureEnd is destroyed before the plug-in, being
    // declared later. Without the removal the parameter would be left with a reference to a dead
    // object.
    plugin.params->GetVector()[1].GetEndCaptureEventProvider().RemoveListenerRef(captureEnd);
}

// A read DSP state reaches the DSP core in the next block (which allocates nothing for it), and is
// not overwritten by a refresh before that.
TEST_F(StateDocumentTest, AReadDSPStateIsAppliedByTheNextBlock)
{
    DSP::CProcessSetup setup;
    setup.maxBlockSize = 64;
    // Comes before the counters are read, so calls made while preparing do not count in the
    // comparisons below.
    Internals().PrepareDSP(setup, 48000.0);
    core->state.level = 5;
    CMemDataObject document;
    ASSERT_TRUE(Internals().Serialize(document));
    const int appliedBefore = core->applied;
    EXPECT_TRUE(Internals().DeSerialize(document));
    // The load leaves the state waiting and does not call ApplyPersistentState itself; the call
    // comes from the processing block further down.
    EXPECT_EQ(core->applied, appliedBefore);
    const int updatedBefore = core->updated;
    Internals().TryRefreshDSPState();
    // While the read state waits, the refresh must not ask the core for its current state, as the
    // answer would replace what was just read.
    EXPECT_EQ(core->updated, updatedBefore);
    {
        // The counter lives only for the four block calls, so allocations made by the load or by
        // the test itself are not measured. The calls keep the order of a block: begin, fetch the
        // input properties, commit them, end.
        TestSupport::CAllocationCounter counter;
        Internals().BeginProcessingBlock();
        (void)Internals().TryGetBlockInputProperties(64);
        Internals().CommitBlockInputProperties();
        Internals().EndProcessingBlock(64);
        EXPECT_EQ(counter.GetCount(), 0u);
    }
    // One block applies the waiting state exactly once. After that nothing waits, and the next
    // refresh reaches the core again.
    EXPECT_EQ(core->applied, appliedBefore + 1);
    Internals().TryRefreshDSPState();
    EXPECT_EQ(core->updated, updatedBefore + 1);
}

struct RevisedStateDocumentTest : StateDocumentTest {
    CStateCore* MakeCore() override { return new CRevisedStateCore; }
    // Runs one complete block, which is what applies a waiting state. The size 64 equals the
    // maximum that the test passes to PrepareDSP, so prepare first.
    void Block()
    {
        Internals().BeginProcessingBlock();
        (void)Internals().TryGetBlockInputProperties(64);
        Internals().CommitBlockInputProperties();
        Internals().EndProcessingBlock(64);
    }
};

// A core that counts its state's revisions is refreshed once per revision; a read state that
// waits for the next block is still not overwritten, and once applied it is refreshed again.
TEST_F(RevisedStateDocumentTest, TheStateIsRefreshedOncePerRevisionAndAfterARead)
{
    DSP::CProcessSetup setup;
    setup.maxBlockSize = 64;
    Internals().PrepareDSP(setup, 48000.0);
    // Valid only because this fixture's MakeCore creates that type; the cast itself checks
    // nothing.
    auto& revised = static_cast<CRevisedStateCore&>(*core);
    // The count goes before + 1 for the first refresh, stays there for the second, becomes before
    // + 2 at the new revision, holds through the serialization and the load, and reaches before +
    // 3 after the block.
    const int before = core->updated;
    Internals().TryRefreshDSPState();
    Internals().TryRefreshDSPState();
    EXPECT_EQ(core->updated, before + 1) << "the first refresh, then none at the same revision";
    ++revised.revision;
    Internals().TryRefreshDSPState();
    EXPECT_EQ(core->updated, before + 2) << "a new revision";
    CMemDataObject document;
    ASSERT_TRUE(Internals().Serialize(document));
    EXPECT_TRUE(Internals().DeSerialize(document));
    // Raised while the read state is still waiting, so the refresh below cannot be skipped for
    // lack of a new revision: it is the wait that holds it back.
    ++revised.revision;
    Internals().TryRefreshDSPState();
    EXPECT_EQ(core->updated, before + 2) << "a read state waits for its block";
    Block();
    Internals().TryRefreshDSPState();
    EXPECT_EQ(core->updated, before + 3) << "the applied state, at the same revision";
}

// Undo snapshots are partial documents: stepping back restores what changed, the bypass included.
TEST_F(StateDocumentTest, UndoStepsBackThroughIncrementalSnapshots)
{
    auto& history = Internals().GetUndoHistory();
    Internals().SetCurrentPresetPath(User("Lead.preset").c_str());
    // The first step records the state to return to. Both steps are needed: the edits lie between
    // them, and Undo moves from the second back to the first.
    history.AddStep();
    plugin.SetParam(1, 0.9);
    // Index 0 is the bypass, which a preset load leaves alone; an undo has to bring it back to
    // 0.0.
    plugin.SetParam(0, 1.0);
    Internals().GetInputStrings().GetFactory(0).SetValue("edited");
    history.AddStep();
    ASSERT_TRUE(history.CanUndo());
    history.Undo();
    EXPECT_EQ(plugin.Param(1), 0.5);
    EXPECT_EQ(plugin.Param(0), 0.0);
    EXPECT_EQ(Label(), "label");
    history.Redo();
    EXPECT_EQ(plugin.Param(1), 0.9);
    EXPECT_EQ(Label(), "edited");
    // The preset did not change between the snapshots: it stays.
    EXPECT_EQ(Path(), User("Lead.preset"));
    EXPECT_EQ(Name(), "Lead");
}

// The editor's open keeps the current step when the plug-in still states it and rewrites it otherwise:
// a change by any path while the editor was closed is what the next edit undoes back to, and an
// unchanged plug-in matches its own step.
TEST_F(StateDocumentTest, TheOpenStepTellsEveryChangeAndKeepsAnUnchangedState)
{
    using Serialization::CIncrementalMemDataObject;
    using Serialization::CIncrementalSnapshotMatcher;
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // Each entry changes the plug-in by a different route, some of them past the parameters
    // altogether. A kind of state that the comparison overlooked would show up as a match after
    // the change.
    const Case cases[] = {
        {"a parameter set by the host", [this] { plugin.SetParam(1, 0.9); }},
        {"a private parameter", [this] { Internals().GetPrivateInputParams().GetVector()[0].SetValue(4.0); }},
        {"a string edited", [this] { Internals().GetInputStrings().GetFactory(0).SetValue("edited"); }},
        {"a curve", [this] { Internals().GetInputCurves().GetFactory(0).SetValue(Math::CConstantFunction(5.0)); }},
        {"the DSP core's own state", [this] { core->state.level = 5; }},
        {"a preset chosen", [this] { Internals().SetCurrentPresetPath(User("Lead.preset").c_str()); }},
        {"the program change channel", [this] { Internals().SetProgramChangeChannel(7); }},
        {"a state restored",
         [this] {
             // The changed value is serialized and then taken back before the load, so the 0.25
             // arrives through DeSerialize alone and not through SetParam.
             const double before = plugin.Param(0);
             plugin.SetParam(0, 0.25);
             CMemDataObject document;
             ASSERT_TRUE(Internals().Serialize(document));
             plugin.SetParam(0, before);
             ASSERT_TRUE(Load(document, false));
         }},
    };
    auto& history = Internals().GetUndoHistory();
    // Uses the history's own snapshot context so that the same keys are written as for an undo
    // step; another context could differ in its keys and spoil the comparison. The check is an
    // EXPECT because ASSERT returns without a value and cannot be used in a lambda that returns
    // one.
    const auto snapshotOfNow = [&] {
        auto snapshot = std::make_unique<CIncrementalMemDataObject>(&history.GetSnapshotContext());
        EXPECT_TRUE(Internals().Serialize(*snapshot));
        return snapshot;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The history starts afresh for each case but the plug-in does not: changes of earlier
        // cases remain. The reference snapshot is therefore taken again here instead of once
        // before the loop.
        history.Clear();
        history.AddStep();
        const auto opened = snapshotOfNow();
        EXPECT_TRUE(CIncrementalSnapshotMatcher::Matches(Internals(), *opened)) << "no change";

        c.change();
        EXPECT_FALSE(CIncrementalSnapshotMatcher::Matches(Internals(), *opened));
        const auto changed = snapshotOfNow();
        // Rewrites the current step with the changed state instead of adding one, hence the count
        // of 1. If it added a step, the undo below would have a second place to go back to.
        history.UpdateStep();
        EXPECT_EQ(history.GetStateCount(), 1);

        // Flips between 0.0 and 1.0 because the value survives from case to case. A fixed 1.0
        // would be no change in the second case, and there would be nothing to undo.
        plugin.SetParam(2, plugin.Param(2) == 1.0 ? 0.0 : 1.0);
        history.AddStep();
        ASSERT_TRUE(history.CanUndo());
        history.Undo();
        // Undo must stop at the state after the change. Landing on the opened state instead would
        // mean that the user's next undo also loses what happened while the editor was closed.
        EXPECT_TRUE(CIncrementalSnapshotMatcher::Matches(Internals(), *changed)) << "undone to the changed state";
        EXPECT_FALSE(CIncrementalSnapshotMatcher::Matches(Internals(), *opened));
        history.Redo();
    }
}

TEST_F(StateDocumentTest, CurvesComeBackAsStoredOrAtTheirDefault)
{
    // Three constants tell the sources apart: 5 is stored, 2 is set afterwards and 1 is the
    // default. The functions are constant, so evaluating them at 0.0 is enough.
    auto& shape = Internals().GetInputCurves().GetFactory(0);
    shape.SetValue(Math::CConstantFunction(5.0));
    CMemDataObject document;
    ASSERT_TRUE(Internals().Serialize(document));
    shape.SetValue(Math::CConstantFunction(2.0));
    EXPECT_TRUE(Internals().DeSerialize(document));
    // CreateValue returns a new object that belongs to the caller and does not follow later loads,
    // so it has to be fetched again after each one.
    std::unique_ptr<Math::IFunction> value(shape.CreateValue());
    EXPECT_EQ(value->Evaluate(0.0), 5.0);

    ASSERT_TRUE(document.RemoveValue("inputCurves"));
    // The partial load comes first: it must keep the 5 restored above. The complete load of the
    // same document then takes the curve back to 1.
    EXPECT_TRUE(Load(document, true));
    value.reset(shape.CreateValue());
    EXPECT_EQ(value->Evaluate(0.0), 5.0);
    EXPECT_TRUE(Load(document, false));
    value.reset(shape.CreateValue());
    EXPECT_EQ(value->Evaluate(0.0), 1.0);
}

// A custom property is rebuilt as a value of its stored type; missing, it follows the stream.
TEST_F(StateDocumentTest, CustomPropertiesAreRebuiltFromTheirTypedRecord)
{
    using DataModel::Objects::CFunctionPropertyValue;
    // The fixture's core has no custom property, so this test builds a second plug-in around a
    // core that has one.
    TestSupport::CInternalsHarness other;
    CAudioPluginCreationRecord record;
    auto* withProperty = new TestSupport::CFakeDSPCore(2);
    withProperty->AddCustomProperty(CFunctionPropertyValue(Math::CConstantFunction(1.0)));
    record.dspCore = withProperty;
    CAudioPluginInternalsBase& internals = other.Build(record);
    auto& slot = internals.GetInputCustomProperties().GetFactory(0);
    // Reads the number out of the slot through a copy that it owns. It gives -1.0 if the value has
    // another type or holds no function, which cannot be confused with the 1, 2 and 6 used here.
    auto carried = [&slot] {
        std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> value(slot.CreateValue());
        const auto* wrapper = dynamic_cast<const CFunctionPropertyValue*>(value.get());
        return wrapper != nullptr && wrapper->GetFunction() != nullptr ? wrapper->GetFunction()->Evaluate(0.0) : -1.0;
    };
    slot.SetValue(CFunctionPropertyValue(Math::CConstantFunction(6.0)));
    CMemDataObject document;
    ASSERT_TRUE(internals.Serialize(document));
    ASSERT_TRUE(document.HasValue("inputCustomProperties"));
    // Moves the live value off 6, so that finding 6 after the load proves that the property was
    // rebuilt from the document.
    slot.SetValue(CFunctionPropertyValue(Math::CConstantFunction(2.0)));
    EXPECT_TRUE(internals.DeSerialize(document));
    EXPECT_EQ(carried(), 6.0);

    ASSERT_TRUE(document.RemoveValue("inputCustomProperties"));
    TestSupport::CIncrementalView partial(document);
    // The partial view keeps the 6, and the complete read of the same document then falls back to
    // 1, the value the property was registered with. In the other order the partial read would
    // find the default already in place.
    EXPECT_TRUE(internals.DeSerialize(partial));
    EXPECT_EQ(carried(), 6.0);
    EXPECT_TRUE(internals.DeSerialize(document));
    EXPECT_EQ(carried(), 1.0);
}

TEST_F(StateDocumentTest, BypassIgnoresPresetsButFollowsUndo)
{
    plugin.SetParam(0, 1.0);
    CMemDataObject document;
    // Written without a context, so both copies hold the bypass as 1.0 and differ only in the
    // context attached to them.
    ASSERT_TRUE(Internals().Serialize(document));
    for (const char* context : {"Preset", "Undo"}) {
        CContext attributes(context);
        CMemDataObject copy(attributes.Get());
        ASSERT_TRUE(document.WriteValuesTo(copy));
        plugin.SetParam(0, 0.0);
        EXPECT_TRUE(Internals().DeSerialize(copy));
        // The live bypass is 0.0 before each load. A preset leaves it there, so choosing a sound
        // does not switch processing on or off, while an undo restores the stored 1.0.
        EXPECT_EQ(plugin.Param(0), std::string(context) == "Undo" ? 1.0 : 0.0) << context;
    }
}

TEST_F(StateDocumentTest, HostLockedControllerKeepsEveryMIDISetting)
{
    CMIDIController& controller = Internals().GetMIDIController();
    // The found item is an object that the caller owns. It is used both to set the lock and to
    // read it back after a load.
    std::unique_ptr<DataModel::ICaptureParam> locked(
        DataModel::Objects::FindLockedItem(Internals().GetMIDIControllerInfo().GetFactory()));
    ASSERT_NE(locked, nullptr);
    // The stored document: own CC settings, channel 7, an enabled trigger, cycling on, locked.
    Internals().SetUseGlobalCCSettings(false, false);
    controller.GetInputCCSettings().GetAt(1).SetNumber(42);
    controller.GetNextPresetTrigger().SetMIDIEnabled(true);
    Internals().SetProgramChangeChannel(7);
    Internals().SetCycleInBankEnabled(true);
    locked->SetValue(1.0);
    CMemDataObject document;
    ASSERT_TRUE(Internals().Serialize(document));
    ASSERT_TRUE(document.HasValue("MIDIController.meta"));
    ASSERT_TRUE(document.HasValue("MIDIInputSettings"));

    for (const bool hostLocked : {true, false}) {
        SCOPED_TRACE(hostLocked);
        // Every setting is moved away from its stored value before each pass, so a kept setting
        // and a restored one look different: CC number 5 against 42, channel 3 against 7, lock 0.0
        // against 1.0.
        controller.GetInputCCSettings().GetAt(1).SetNumber(5);
        controller.GetNextPresetTrigger().SetMIDIEnabled(false);
        Internals().SetProgramChangeChannel(3);
        Internals().SetCycleInBankEnabled(false);
        locked->SetValue(0.0);
        // "Undo" restores these settings when the host holds no lock, as the second pass shows.
        // The lock attribute is the only difference between the passes, so it alone makes the load
        // keep them.
        CContext context("Undo", hostLocked);
        CMemDataObject copy(context.Get());
        ASSERT_TRUE(document.WriteValuesTo(copy));
        EXPECT_TRUE(Internals().DeSerialize(copy));
        EXPECT_EQ(controller.GetInputCCSettings().GetAt(1).GetNumber(), hostLocked ? 5 : 42);
        EXPECT_EQ(controller.GetNextPresetTrigger().IsMIDIEnabled(), !hostLocked);
        EXPECT_EQ(Internals().GetProgramChangeChannel(), hostLocked ? 3 : 7);
        EXPECT_EQ(Internals().IsCycleInBankEnabled(), !hostLocked);
        // The stored lock flag is itself one of the settings that the host's lock shields, so the
        // 1.0 in the document is not taken over.
        EXPECT_EQ(locked->GetValue(), hostLocked ? 0.0 : 1.0);
    }
}

TEST_F(StateDocumentTest, GlobalInputDefaultWinsOverStoredSettings)
{
    CMIDIController& controller = Internals().GetMIDIController();
    // The input list has to be the plug-in's own at this point, so that the 42 gets into the
    // document at all.
    Internals().SetUseGlobalCCSettings(false, true);
    controller.GetInputCCSettings().GetAt(1).SetNumber(42);
    CMemDataObject document;
    ASSERT_TRUE(Internals().Serialize(document));
    // Changes only the flag and leaves the list in place. The document now holds both "use the
    // global default" and a list with 42, and the flag must win.
    ASSERT_TRUE(document.WriteBool("MIDIInputDefault", true));
    EXPECT_TRUE(Internals().DeSerialize(document));
    // A scratch controller that serves as a container for the global list, so the expected number
    // is read from the settings and not written into the test.
    CMIDIController expected(4, 0);
    plugin.config.settings.GetInputCCSettings(expected.GetInputCCSettings());
    // Guards the check below: if the global number were 42 as well, the comparison could not tell
    // which source was used.
    EXPECT_NE(expected.GetInputCCSettings().GetAt(1).GetNumber(), 42);
    EXPECT_EQ(controller.GetInputCCSettings().GetAt(1).GetNumber(), expected.GetInputCCSettings().GetAt(1).GetNumber());
}

TEST_F(StateDocumentTest, StoredPresetPathsResolveAgainstTheirRoot)
{
    struct Row {
        const char* path;
        int root;
        std::string expected;
    };
    const std::string factory = plugin.config.paths.presets;
    // Root 1 is the user folder and 0 the factory folder. An unknown root such as 99 or -7 falls
    // back to the factory folder, so "A/Lead.preset" becomes the factory path plus
    // "/A/Lead.preset". Root -1 marks a path that is taken as it stands. An empty path stays empty
    // and is not joined to the user folder.
    const Row rows[] = {
        {"A/Lead.preset", 1, User("A/Lead.preset")},
        {"A/Lead.preset", 0, factory + "/A/Lead.preset"},
        {"A/Lead.preset", 99, factory + "/A/Lead.preset"},
        {"A/Lead.preset", -7, factory + "/A/Lead.preset"},
        {"/elsewhere/Lead.preset", -1, "/elsewhere/Lead.preset"},
        {"", 1, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // Starts each row from a path that none of them expects; in the last row this shows that
        // an empty stored path clears the current one.
        Internals().SetCurrentPresetPath(User("Before.preset").c_str());
        CMemDataObject document;
        ASSERT_TRUE(document.WriteString("currentPresetFilePath", row.path));
        ASSERT_TRUE(document.WriteInt("currentPresetFileRoot", row.root));
        EXPECT_TRUE(Internals().DeSerialize(document));
        EXPECT_EQ(Path(), row.expected);
        // The test creates no preset files, so the path is taken over while no entry of the preset
        // list counts as selected.
        EXPECT_EQ(Internals().GetCurrentPresetIndex(), -1);
    }
}

// A partial snapshot that leaves out both the path and its root did not change the preset.
TEST_F(StateDocumentTest, APartialDocumentWithoutThePresetKeepsIt)
{
    Internals().SetCurrentPresetPath(User("Lead.preset").c_str());
    CMemDataObject document;
    // A key the plug-in has no use for gives the document some content without mentioning the
    // preset.
    ASSERT_TRUE(document.WriteDouble("unrelated", 1.0));
    EXPECT_TRUE(Load(document, true));
    EXPECT_EQ(Path(), User("Lead.preset"));
    EXPECT_EQ(Name(), "Lead");
}

TEST_F(StateDocumentTest, SelectedIOConfigurationIsCheckedAgainstTheCore)
{
    // The core offers two configurations, so 1 is accepted and -1 means none is selected. Both 2,
    // one past the end, and -5 come back as -1 and not as the nearest valid index.
    for (const auto& [stored, expected] : {std::pair{1, 1}, std::pair{-1, -1}, std::pair{2, -1}, std::pair{-5, -1}}) {
        SCOPED_TRACE(stored);
        CMemDataObject document;
        ASSERT_TRUE(document.WriteInt("selectedIOConfig", stored));
        EXPECT_TRUE(Internals().DeSerialize(document));
        EXPECT_EQ(Internals().GetSelectedIOConfig(), expected);
    }
    // A preset never changes it.
    Internals().SetSelectedIOConfig(1);
    CContext preset("Preset");
    CMemDataObject document(preset.Get());
    // 0 is a valid index, so it is the "Preset" context and not the range check that leaves the
    // selection at 1.
    ASSERT_TRUE(document.WriteInt("selectedIOConfig", 0));
    EXPECT_TRUE(Internals().DeSerialize(document));
    EXPECT_EQ(Internals().GetSelectedIOConfig(), 1);
}

// What a host hands back may be anything: a negative version is refused with nothing changed, bad
// indexes and counts are passed over, wrong types count as missing (a version that is no integer
// too: the document reads as one of version 0).
TEST_F(StateDocumentTest, MalformedDocumentsAreRefusedOrReadSafely)
{
    plugin.SetParam(1, 0.3);
    Internals().SetProgramChangeChannel(3);
    {
        CMemDataObject document;
        // The document is complete and holds nothing else, so a load that went ahead would take
        // gain to its default 0.5. Finding 0.3 shows that the version is checked before anything
        // is changed.
        ASSERT_TRUE(document.WriteInt("version", -4));
        EXPECT_FALSE(Internals().DeSerialize(document));
        EXPECT_EQ(plugin.Param(1), 0.3);
        EXPECT_EQ(Internals().GetProgramChangeChannel(), 3);
    }
    for (const char* version : {"x", "4.5", ""}) {
        SCOPED_TRACE(version);
        plugin.SetParam(1, 0.6);
        Internals().GetPrivateInputParams().GetVector()[0].SetValue(4.0);
        // XML is used here because its attributes are text: a version such as "4.5" or an empty
        // one can pass through saving and loading as it is.
        Serialization::CXmlDataObject stored("Preset", Serialization::CXmlDataObject::eAttributeMode);
        ASSERT_TRUE(Internals().Serialize(stored));
        ASSERT_TRUE(stored.WriteString("version", version));
        char* text = nullptr;
        ASSERT_TRUE(stored.SaveToText(text));
        // SaveToText hands over a char array that the caller must free. The pointer is wrapped
        // right away so that a failing assertion below does not leak it.
        const std::unique_ptr<char[]> held(text);
        // Makes sure that the odd version really is in the text; otherwise the load would be
        // testing an ordinary document.
        ASSERT_NE(std::string(text).find(std::string("version=\"") + version + "\""), std::string::npos) << text;
        Serialization::CXmlDataObject document("Preset", Serialization::CXmlDataObject::eAttributeMode);
        ASSERT_TRUE(document.LoadFromText(text));
        plugin.SetParam(1, 0.3);
        EXPECT_TRUE(Internals().DeSerialize(document));
        // The ordinary parameters are still read at version 0: 0.6 comes from the document and
        // replaces the live 0.3.
        EXPECT_EQ(plugin.Param(1), 0.6);
        EXPECT_EQ(Hidden(), 1.0) << "version 0 predates the private parameters: back to the default";
    }
    Internals().SetProgramChangeChannel(3);

    CMemDataObject document;
    // Starts from a valid document and then overwrites single entries, so each bad entry is met by
    // a load that otherwise runs its normal course.
    ASSERT_TRUE(Internals().Serialize(document));
    // A channel out of range is passed over, and the live 3 is expected after the load.
    ASSERT_TRUE(document.WriteInt("MIDIProgramChangeChannel", 99));
    // A values section that claims far more values than it holds, and one value of the wrong type.
    ASSERT_TRUE(document.WriteObject("inputParams", TestSupport::CWriter([](Serialization::IWriteDataStream& section) {
                                         // The count claims 1073741824 values where five are
                                         // present, so a reader that trusted it would loop or
                                         // allocate far too much. "p12345" lies beyond the four
                                         // parameters and is ignored. "p1" is the one good value,
                                         // and it must still be read among the bad ones.
                                         return section.WriteInt("count", 1 << 30) && section.WriteDouble("p1", 0.9) &&
                                                section.WriteString("p2", "loud") && section.WriteDouble("p3", 1e300) &&
                                                section.WriteDouble("p0", std::nan("")) && section.WriteDouble("p12345", 1.0);
                                     })));
    // CC setting lists that claim a billion settings.
    ASSERT_TRUE(document.WriteObject("MIDIInputSettings", TestSupport::CWriter([](Serialization::IWriteDataStream& list) {
                                         // The list holds a count and no settings. The controller
                                         // must still have its 4 input settings after the load.
                                         return list.WriteInt("settingCount", 1 << 30);
                                     })));
    // With the flag set the global settings would be used in place of the stored list, and the
    // false count would not be put to the test.
    ASSERT_TRUE(document.WriteBool("MIDIInputDefault", false));
    // The model section as a plain value.
    ASSERT_TRUE(document.WriteInt("inputStrings", 5));
    // Raises both parameters to 1.0 so that their fall to the default 0.0 is visible after the
    // load.
    plugin.SetParam(2, 1.0);
    plugin.SetParam(0, 1.0);
    EXPECT_TRUE(Internals().DeSerialize(document));
    EXPECT_EQ(plugin.Param(1), 0.9);
    EXPECT_EQ(plugin.Param(2), 0.0); // the wrong type counts as missing: back to the default
    EXPECT_EQ(plugin.Param(3), 1.0); // kept inside the range
    EXPECT_EQ(plugin.Param(0), 0.0); // not a number: missing
    EXPECT_EQ(Internals().GetProgramChangeChannel(), 3);
    EXPECT_EQ(Internals().GetMIDIController().GetInputCCSettings().GetCount(), 4);
    EXPECT_EQ(Label(), "label");
}

TEST_F(StateDocumentTest, APresetFileHoldsTheDocumentAsAttributesAndElements)
{
    const std::string path = User("Small.preset");
    // Creates the folder that User() points into, so the file has a place to go before it is
    // saved.
    folders.temp.MakeFolder("user");
    ASSERT_TRUE(Internals().SavePresetFile(path.c_str(), "Preset"));
    // Plain values are attributes, sections are elements; the context is not stored.
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<Preset version=\"4\" MIDIInputDefault=\"1\" MIDIOutputDefault=\"1\">\n"
                                 "    <inputParams count=\"4\" p0=\"0\" p1=\"0.5\" p2=\"0\" p3=\"0\"/>\n"
                                 "    <privInputParams count=\"1\" p0=\"1\"/>\n"
                                 "    <inputStrings count=\"1\" s0=\"label\"/>\n"
                                 "    <inputCurves count=\"1\">\n"
                                 "        <obj0 isNull=\"0\" type=\"{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}\">\n"
                                 "            <Y29udGVudHs3MkUyRTQ3NS01MjQ4LTQxY2ItQkJFMi05RTFGMUU0QkFGMzB9 value=\"1\"/>\n"
                                 "        </obj0>\n"
                                 "    </inputCurves>\n"
                                 "    <internalDSPState level=\"0\"/>\n"
                                 "</Preset>\n";
    // The text is compared as a whole, so the order of the keys, the indentation and the way
    // numbers are written all belong to the file format. Any change to what a "Preset" document
    // writes, or in which order, has to be made here as well.
    EXPECT_EQ(TestSupport::CTempFolder::ReadFile(path), expected);
}

} // namespace
} // namespace Vesk::Audio::Plugin
