// Loading VST 2 modules and answering their calls back into the host, with fixture modules of
// our own: a plain effect, a shell of three, one exported only as "main", one with a wrong magic
// and one without any entry.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "audio/pluginhost/vst2/CVSTPluginAdapter.h"
#include "audio/pluginhost/vst2/CVSTShellIterator.h"
#include "tests/audio/pluginhost/vst2/VSTTestFixtures.h"
#include "tests/support/CFunctionCommand.h"

namespace Vesk::Audio::VSTHost {
namespace {

using namespace Platform::Vst2;

// Identifier the fixture reports for itself. The first test expects it from both "Plain" and
// "MainOnly", although both are created with 0 as the requested identifier.
constexpr int32_t kPlainId = FourCharCode('F', 'x', 'P', 'l');

using TestSupport::VST2::Fixture;
using TestSupport::VST2::Probe;

TEST(CVSTPluginAdapterTest, APlainModuleLoadsWithTheAnswersOfConstruction)
{
    // Both kinds must meet the same expectations, so a module found through "main" may differ from
    // the plain one in nothing checked here. The kind is streamed into the messages because a
    // failure inside the loop would not otherwise say which module it concerns.
    for (const char* kind : {"Plain", "MainOnly"}) {
        auto adapter = CVSTPluginAdapter::Create(Fixture(kind).c_str(), 0);
        // ASSERT leaves the whole test, not just this round, which is needed because the adapter
        // is dereferenced below.
        ASSERT_NE(adapter, nullptr) << kind;
        EXPECT_EQ(adapter->GetUniqueID(), kPlainId) << kind;
        EXPECT_STREQ(adapter->GetProductInfo().GetName(), "Plain Fixture") << kind;
        EXPECT_STREQ(adapter->GetProductInfo().GetVendor(), "Fixture Works") << kind;
        EXPECT_EQ(adapter->GetProductInfo().GetCode(), 0) << kind;
        EXPECT_STREQ(adapter->GetFormatName(), "VST");
        // Asked with a null effect inside the entry: the version and the requested identifier.
        EXPECT_EQ(Probe(*adapter, 0), 2400) << kind;
        // Create was given 0, so 0 is the identifier the module hears. The shell test reads the
        // same probe and expects the sub-plug-in identifier it passed instead.
        EXPECT_EQ(Probe(*adapter, 1), 0) << kind;
        // While constructing the defaults, afterwards the processor's answers.
        EXPECT_EQ(Probe(*adapter, 2), 512) << kind;
        // 512 and 44100 are the same numbers the callback gives for a null effect, see
        // TheHostCallbackAnswersWithoutAnAdapter.
        EXPECT_EQ(Probe(*adapter, 3), 44100) << kind;
        // 1024 differs from the 512 heard during construction, which shows that the answer has
        // changed source although no Prepare has run here.
        EXPECT_EQ(Probe(*adapter, 4), 1024) << kind;
        EXPECT_EQ(adapter->GetProcessor()->GetParams()->GetCount(), 2);
        EXPECT_EQ(adapter->GetPresets().size(), 2u);
        EXPECT_EQ(adapter->GetStateLock(), nullptr);
    }
}

TEST(CVSTPluginAdapterTest, ModulesThatAreNotPluginsAreRefused)
{
    for (const char* kind : {"WrongMagic", "NoEntry", "Missing"}) {
        // Starts with a text that Create is not expected to produce. For "Missing" the result must
        // be empty, so a Create that left the string untouched would fail the next check but one.
        std::string failure = "unset";
        EXPECT_EQ(CVSTPluginAdapter::Create(Fixture(kind).c_str(), 0, &failure), nullptr) << kind;
        EXPECT_EQ(failure, std::string(kind) == "Missing" ? "" : "not a plug-in") << kind;
        CVSTShellIterator plugins(Fixture(kind));
        // The iterator reports a refused module as an empty listing: IsEnd already holds right
        // after First, with no entry to read.
        plugins.First();
        EXPECT_TRUE(plugins.IsEnd()) << kind;
    }
    // A null path gives null as well, here without the optional failure text.
    EXPECT_EQ(CVSTPluginAdapter::Create(nullptr, 0), nullptr);
}

TEST(CVSTPluginAdapterTest, AShellListsItsSubPluginsAndLoadsEachByIdentifier)
{
    CVSTShellIterator plugins(Fixture("Shell"));
    std::vector<int32_t> ids;
    std::vector<std::string> names;
    // GetId and GetName are read only after IsEnd has been checked, since a refused module is at
    // its end straight after First.
    for (plugins.First(); !plugins.IsEnd(); plugins.Next()) {
        ids.push_back(plugins.GetId());
        names.push_back(plugins.GetName());
    }
    // The order is part of the expectation: the checks below use ids[1] as "Sub 2" and ids[2] as
    // "Sub 3".
    EXPECT_EQ(ids, (std::vector<int32_t>{FourCharCode('S', 'u', 'b', '1'), FourCharCode('S', 'u', 'b', '2'),
                                         FourCharCode('S', 'u', 'b', '3')}));
    EXPECT_EQ(names, (std::vector<std::string>{"Sub 1", "Sub 2", "Sub 3"}));
    plugins.Reset();

    auto second = CVSTPluginAdapter::Create(Fixture("Shell").c_str(), ids[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetUniqueID(), ids[1]);
    // The module was told the requested identifier while it was being entered, which is how a
    // shell knows which of its plug-ins to build.
    EXPECT_EQ(Probe(*second, 1), ids[1]);
    // The same identifier is asked of two modules, so the differing answers can come only from
    // what each module holds.
    EXPECT_TRUE(CVSTPluginAdapter::ModuleHasPlugin(Fixture("Shell").c_str(), ids[2]));
    EXPECT_FALSE(CVSTPluginAdapter::ModuleHasPlugin(Fixture("Plain").c_str(), ids[2]));

    CVSTShellIterator plain(Fixture("Plain"));
    plain.First();
    ASSERT_FALSE(plain.IsEnd());
    // A module with a single plug-in is listed once, under 0 and not under its own identifier. 0
    // is also what the tests pass to Create for such a module.
    EXPECT_EQ(plain.GetId(), 0);
    EXPECT_EQ(plain.GetName(), "Plain Fixture");
    EXPECT_EQ(plain.GetVendor(), "Fixture Works");
    plain.Next();
    EXPECT_TRUE(plain.IsEnd());
}

TEST(CVSTPluginAdapterTest, TheHostCallbackAnswersWithoutAnAdapter)
{
    char text[80];
    // Fills the buffer with a visible byte so that the checks below can tell what the callback
    // wrote from what it left alone.
    std::memset(text, 'x', sizeof(text));
    EXPECT_EQ(CVSTPluginAdapter::HostCallback(nullptr, audioMasterGetVendorString, 0, 0, text, 0.0f), 0);
    EXPECT_STREQ(text, "Tarnwick Audio");
    // The name ends at index 14, yet index 63 is zero too, and index 64 still holds the fill. So
    // 64 bytes are written, the rest of the field being padded with zeros, and nothing goes beyond
    // them.
    EXPECT_EQ(text[63], 0);
    EXPECT_EQ(text[64], 'x');
    EXPECT_EQ(CVSTPluginAdapter::HostCallback(nullptr, audioMasterGetProductString, 0, 0, text, 0.0f), 0);
    EXPECT_STREQ(text, "Tarnwick's VST Host");
    // A null buffer must be survived and gets the same answer, 0.
    EXPECT_EQ(CVSTPluginAdapter::HostCallback(nullptr, audioMasterGetVendorString, 0, 0, nullptr, 0.0f), 0);
    // One row for each call: the opcode, the text handed over as ptr, and the answer. Index, value
    // and opt are 0 throughout, and only the audioMasterCanDo rows carry a text.
    struct Case {
        int32_t opcode;
        const char* ptr;
        VstIntPtr expected;
    } cases[] = {
        {audioMasterVersion, nullptr, 2400},
        {audioMasterCurrentId, nullptr, 0},
        {audioMasterGetSampleRate, nullptr, 44100},
        {audioMasterGetBlockSize, nullptr, 512},
        {audioMasterGetVendorVersion, nullptr, 1000},
        {audioMasterGetLanguage, nullptr, 1},
        {audioMasterSizeWindow, nullptr, 1},
        {audioMasterGetTime, nullptr, 0},
        {audioMasterCanDo, "sendVstTimeInfo", 1},
        {audioMasterCanDo, "shellCategory", 1},
        {audioMasterCanDo, "sizeWindow", 1},
        {audioMasterCanDo, "offline", 0},
        {audioMasterCanDo, nullptr, 0},
        {audioMasterAutomate, nullptr, 0},
        {audioMasterIdle, nullptr, 0},
        {47, nullptr, 0},
    };
    // The cast takes const off string literals. A row whose opcode writes through ptr must
    // therefore not be given a literal, since writing to one is undefined behaviour.
    for (const Case& c : cases)
        EXPECT_EQ(CVSTPluginAdapter::HostCallback(nullptr, c.opcode, 0, 0, const_cast<char*>(c.ptr), 0.0f), c.expected)
            << c.opcode << " " << (c.ptr ? c.ptr : "");
}

TEST(CVSTPluginAdapterTest, TheHostCallbackReachesTheProcessorAndTheParameters)
{
    auto adapter = CVSTPluginAdapter::Create(Fixture("Plain").c_str(), 0);
    ASSERT_NE(adapter, nullptr);
    AEffect* effect = adapter->GetEffect();
    Plugin::ProcessSetup setup;
    setup.maxBlockSize = 256;
    setup.inputsCount = 2;
    setup.outputsCount = 2;
    // The fraction is deliberate input: the callback answers with an integer, and 44100.7 must
    // come back as 44100, cut off and not rounded to 44101. The block size of 256 equals neither
    // 512 nor 1024, so it can only come from this setup.
    adapter->GetProcessor()->Prepare(setup, 44100.7);
    EXPECT_EQ(CVSTPluginAdapter::HostCallback(effect, audioMasterGetSampleRate, 0, 0, nullptr, 0.0f), 44100);
    EXPECT_EQ(CVSTPluginAdapter::HostCallback(effect, audioMasterGetBlockSize, 0, 0, nullptr, 0.0f), 256);
    // With an adapter behind the effect the answer is a non-zero address, while a null effect gets
    // 0.
    EXPECT_NE(CVSTPluginAdapter::HostCallback(effect, audioMasterGetTime, 0, 0, nullptr, 0.0f), 0);

    auto& param = adapter->GetVSTProcessor().GetHostParams().GetParam(1);
    int changed = 0, begun = 0, ended = 0;
    // The listeners live on the stack and are destroyed before the adapter that owns the
    // parameter, so they have to be removed again at the end of the test.
    TestSupport::CFunctionCommand onChange([&] { ++changed; }), onBegin([&] { ++begun; }), onEnd([&] { ++ended; });
    param.GetValueChangedEventProvider().AddListener(&onChange);
    param.GetBeginCaptureEventProvider().AddListener(&onBegin);
    param.GetEndCaptureEventProvider().AddListener(&onEnd);
    EXPECT_EQ(CVSTPluginAdapter::HostCallback(effect, audioMasterBeginEdit, 1, 0, nullptr, 0.0f), 0);
    EXPECT_TRUE(param.IsCapturing());
    // The index selects the parameter and opt carries the new value. This is the first of the two
    // changes counted below.
    EXPECT_EQ(CVSTPluginAdapter::HostCallback(effect, audioMasterAutomate, 1, 0, nullptr, 0.5f), 0);
    EXPECT_EQ(CVSTPluginAdapter::HostCallback(effect, audioMasterEndEdit, 1, 0, nullptr, 0.0f), 0);
    EXPECT_FALSE(param.IsCapturing());
    // Out of range: nothing.
    EXPECT_EQ(CVSTPluginAdapter::HostCallback(effect, audioMasterAutomate, 2, 0, nullptr, 0.5f), 0);
    // The fixture has two parameters, so 2 is the first index past the end and -1 lies before the
    // start. Both still answer 0, and neither may raise the change count.
    EXPECT_EQ(CVSTPluginAdapter::HostCallback(effect, audioMasterAutomate, -1, 0, nullptr, 0.5f), 0);
    // Lumbra's own change goes through the same notice; an equal value sends none.
    param.SetValue(0.25);
    param.SetValue(0.25);
    EXPECT_DOUBLE_EQ(param.GetValue(), 0.25);
    // Traced: the automation to 0.5 makes one, the first SetValue(0.25) makes two, and the
    // repeated 0.25 adds none.
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(ended, 1);
    param.GetValueChangedEventProvider().RemoveListenerRef(onChange);
    param.GetBeginCaptureEventProvider().RemoveListenerRef(onBegin);
    param.GetEndCaptureEventProvider().RemoveListenerRef(onEnd);
}

TEST(CVSTPluginAdapterTest, TheEditorFollowsTheRectangleUntilThePluginReportsItsSize)
{
    auto adapter = CVSTPluginAdapter::Create(Fixture("Plain").c_str(), 0);
    ASSERT_NE(adapter, nullptr);
    // The concrete type is needed for the size events and the polling state used below.
    auto* editor = dynamic_cast<CVSTEditorAdapter*>(adapter->GetEditor());
    ASSERT_NE(editor, nullptr);
    int sized = 0;
    TestSupport::CFunctionCommand onSize([&] { ++sized; });
    editor->GetSizeEvents().AddListenerRef(onSize);
    // The address of a plain int is passed as the parent window, so nothing reached from this test
    // may use it as a real one.
    int parent = 0;
    ASSERT_TRUE(editor->Open(&parent));
    EXPECT_EQ(editor->GetSize().width, 300);
    EXPECT_EQ(editor->GetSize().height, 200);
    EXPECT_EQ(sized, 1);
    EXPECT_FALSE(editor->Zoom(2.0)); // no private extension
    AEffect* effect = adapter->GetEffect();
    // Width travels as the index and height as the value. The answer 1 means the request was
    // accepted, and it sends the second size event.
    EXPECT_EQ(CVSTPluginAdapter::HostCallback(effect, audioMasterSizeWindow, 640, 480, nullptr, 0.0f), 1);
    EXPECT_FALSE(editor->IsPollingSize());
    EXPECT_EQ(editor->GetSize().width, 640);
    editor->Idle(); // no longer polled: the rectangle's 300 x 200 does not come back
    EXPECT_EQ(editor->GetSize().height, 480);
    editor->Close();
    EXPECT_FALSE(editor->IsOpen());
    EXPECT_EQ(editor->GetSize().width, 0);
    // Open to 300 x 200, the request for 640 x 480 and Close back to 0 make three events. The Idle
    // call between them adds none.
    EXPECT_EQ(sized, 3);
    editor->GetSizeEvents().RemoveListenerRef(onSize);
}

TEST(CVSTPluginAdapterTest, CategoriesMapToProductCodes)
{
    // Flags matter in one row pair: an effect with effFlagsIsSynth gets code 1, the same as
    // kPlugCategSynth, instead of 0. A category outside the known ones, such as 99, shares code 14
    // with shells, while kPlugCategUnknown has its own code 13.
    struct Case {
        int32_t category;
        int32_t flags;
        int32_t code;
    } cases[] = {{kPlugCategUnknown, 0, 13}, {kPlugCategEffect, 0, 0},    {kPlugCategEffect, effFlagsIsSynth, 1},
                 {kPlugCategSynth, 0, 1},    {kPlugCategRoomFx, 0, 9},    {kPlugCategGenerator, 0, 12},
                 {kPlugCategShell, 0, 14},   {kPlugCategMastering, 0, 4}, {99, 0, 14}};
    for (const Case& c : cases)
        EXPECT_EQ(CVSTPluginAdapter::CategoryCode(c.category, c.flags), c.code) << c.category;
}

} // namespace
} // namespace Vesk::Audio::VSTHost
