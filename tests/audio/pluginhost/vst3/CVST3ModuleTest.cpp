/*
 * Checks how VST 3 modules are entered and left, how adapters are built on top of them, and how
 * text fields and categories are read. The fixture modules count entries, exits, initializations
 * and terminations, and the tests read those counters around the lifetime of a module or adapter.
 * Inner scopes and explicit resets decide when an object goes away, so they are part of what is
 * tested. The last test makes a fixture misbehave on purpose, first while it is being loaded and
 * then while it processes.
 */
#include <gtest/gtest.h>

#include "audio/pluginhost/vst3/CVST3Module.h"
#include "audio/pluginhost/vst3/CVST3PluginAdapter.h"
#include "audio/pluginhost/vst3/VST3Text.h"
#include "tests/audio/pluginhost/vst3/VST3TestFixtures.h"
#include "tests/support/dsp/CTestStreams.h"

namespace Vesk::Audio::VST3Host {
namespace {

using TestSupport::VST3::CFixtureModule;
using TestSupport::VST3::FixtureBundle;
using TestSupport::VST3::FixtureClass;

TEST(CVST3ModuleTest, EntryAndExitFollowTheModuleUsers)
{
    // Whether loading succeeds, how many entries it causes, and how many exits have followed once
    // the module object is gone.
    struct Case {
        const char* kind;
        bool loads;
        int entries;
        int exitsAfter;
    };
    // A refused entry is never followed by an exit; a missing or null factory fails after a
    // successful entry, and that entry is closed by exactly one exit.
    const Case cases[] = {
        {"Good", true, 1, 1},
        {"EntryFalse", false, 1, 0},
        {"MissingFactory", false, 1, 1},
        {"NullFactory", false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CFixtureModule fixture(c.kind);
        ASSERT_TRUE(fixture.IsLoaded());
        // The counts before the load are subtracted below, so each case sees just the calls that
        // it caused itself.
        const int entriesBefore = fixture.Counters().entries;
        const int exitsBefore = fixture.Counters().exits;
        {
            // Lives in its own scope so that its destructor has run before the exits are counted.
            CVST3Module module;
            EXPECT_EQ(module.Load(FixtureBundle(c.kind).c_str()), c.loads);
            EXPECT_EQ(fixture.Counters().entries - entriesBefore, c.entries);
        }
        EXPECT_EQ(fixture.Counters().exits - exitsBefore, c.exitsAfter);
    }
}

TEST(CVST3ModuleTest, SecondAdapterMakesNoSecondEntryAndTheLastReleaseExitsOnce)
{
    CFixtureModule fixture("Good");
    const int entries = fixture.Counters().entries;
    const int exits = fixture.Counters().exits;
    auto first = CVST3PluginAdapter::Create(FixtureBundle("Good").c_str(), FixtureClass("Good").bytes);
    ASSERT_NE(first, nullptr);
    auto second = CVST3PluginAdapter::Create(FixtureBundle("Good").c_str(), FixtureClass("Good").bytes);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(fixture.Counters().entries - entries, 1);
    first.reset();
    // The first adapter is gone, but the second still uses the module, so no exit may happen yet.
    EXPECT_EQ(fixture.Counters().exits - exits, 0);
    second.reset();
    EXPECT_EQ(fixture.Counters().exits - exits, 1);
}

TEST(CVST3ModuleTest, AdapterFindsTheControllerOfEachKind)
{
    struct Case {
        const char* kind;
        int componentInits;
        int controllerInits;
        const char* vendor;
        const char* version;
        int32_t code;
    };
    // The class vendor fills its whole field without a terminating zero: it is read within it.
    const std::string vendor(64, 'V');
    // SingleObject is component and controller in one, so it shows one initialization where the
    // others show two. NoFactory2 offers no class vendor or version: its vendor is "Fixture
    // Works", its version is empty and its code is the general filter code.
    const Case cases[] = {
        {"Good", 1, 1, vendor.c_str(), "1.2.3", 8},
        {"WalkController", 1, 1, vendor.c_str(), "1.2.3", 8},
        {"SingleObject", 1, 0, vendor.c_str(), "1.2.3", 8},
        {"NoFactory2", 1, 1, "Fixture Works", "", DSP::kFilterProductCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CFixtureModule fixture(c.kind);
        {
            auto adapter = CVST3PluginAdapter::Create(FixtureBundle(c.kind).c_str(), FixtureClass(c.kind).bytes);
            ASSERT_NE(adapter, nullptr);
            ASSERT_NE(adapter->GetController(), nullptr);
            EXPECT_EQ(fixture.Counters().componentInits, c.componentInits);
            EXPECT_EQ(fixture.Counters().controllerInits, c.controllerInits);
            EXPECT_STREQ(adapter->GetProductInfo().GetName(), "Fixture Delay");
            EXPECT_STREQ(adapter->GetProductInfo().GetVendor(), c.vendor);
            EXPECT_STREQ(adapter->GetProductInfo().GetVersion(), c.version);
            EXPECT_EQ(adapter->GetProductInfo().GetCode(), c.code);
            EXPECT_STREQ(adapter->GetFormatName(), "VST3");
            EXPECT_EQ(adapter->GetStateLock(), nullptr);
        }
        // A single object is terminated once, a separate controller too.
        EXPECT_EQ(fixture.Counters().terminates, c.componentInits + c.controllerInits);
    }
}

TEST(CVST3ModuleTest, UnknownClassOrPathGivesNoAdapter)
{
    // An id that the fixture doesn't have, so the module loads and the class lookup is what fails.
    // The nonexistent path below fails earlier, at the module itself.
    const Steinberg::Vst3Iid other = Steinberg::MakeIid(1, 2, 3, 4);
    EXPECT_EQ(CVST3PluginAdapter::Create(FixtureBundle("Good").c_str(), other.bytes), nullptr);
    EXPECT_EQ(CVST3PluginAdapter::Create("/nonexistent/Nothing.vst3", FixtureClass("Good").bytes), nullptr);
    EXPECT_TRUE(CVST3PluginAdapter::ModuleHasClass(FixtureBundle("Good").c_str(), FixtureClass("Good").bytes));
    EXPECT_FALSE(CVST3PluginAdapter::ModuleHasClass(FixtureBundle("Good").c_str(), other.bytes));
}

TEST(CVST3ModuleTest, CategoryCodes)
{
    // An empty category still gets a code, 14, the same as "Spatial".
    const std::pair<const char*, int32_t> cases[] = {
        {"Fx|Delay|Tape", 8},    {"Fx|EQ", 0},       {"Spatial", 14},      {"Instrument|Synth", 1},
        {"Fx|Dynamics|Mono", 4}, {"Fx|Analyzer", 3}, {"Fx|Generator", 12}, {"", 14},
    };
    for (const auto& [text, code] : cases)
        EXPECT_EQ(CVST3PluginAdapter::CategoryCode(text), code) << text;
}

TEST(CVST3ModuleTest, TextFieldsAreReadWithinTheirCapacity)
{
    // All three places are used and no zero follows, so reading must stop at the size of the
    // array.
    const Steinberg::char16 unterminated[3] = {u'a', u'b', u'c'};
    EXPECT_EQ(Utf16FieldToUtf8(unterminated), "abc");
    // Covers a two-byte character and a surrogate pair: 0xD83C with 0xDFB5 is one code point,
    // U+1F3B5, and must become one four-byte sequence rather than two separate ones.
    const Steinberg::char16 accented[4] = {0x00e9, 0xD83C, 0xDFB5, 0};
    EXPECT_EQ(Utf16FieldToUtf8(accented), "\xC3\xA9\xF0\x9F\x8E\xB5");
    // Half a surrogate pair is no character; it turns into U+FFFD, whose UTF-8 form is EF BF BD,
    // so the result stays valid UTF-8.
    const Steinberg::char16 lone[2] = {0xD800, 0};
    EXPECT_EQ(Utf16FieldToUtf8(lone), "\xEF\xBF\xBD");
    Steinberg::char16 field[4];
    // A field of four holds three characters and the closing zero, so "hello" is cut to "hel".
    Utf8ToUtf16Field("hello", field, 4);
    EXPECT_EQ(Utf16FieldToUtf8(field), "hel");
    const char name[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(CharFieldToString(name), "abcd");
}

} // namespace
} // namespace Vesk::Audio::VST3Host

namespace Vesk::Audio::VST3Host {
namespace {

using TestSupport::VST3::CFixtureModule;
using TestSupport::VST3::FixtureBundle;
using TestSupport::VST3::FixtureClass;

TEST(CVST3ModuleTest, MisbehavingPluginsLeaveAFailedSlot)
{
    CFixtureModule fixture("Hostile");
    const std::string path = FixtureBundle("Hostile");
    const auto cid = FixtureClass("Hostile");
    // Impossible bus, channel and parameter counts, and an exception from initialize.
    for (int mode : {1, 2, 3, 4}) {
        SCOPED_TRACE(mode);
        // Set before Create, because these modes take effect while the adapter is being built.
        fixture.SetHostile(mode);
        const int exits = fixture.Counters().exits;
        EXPECT_EQ(CVST3PluginAdapter::Create(path.c_str(), cid.bytes), nullptr);
        EXPECT_EQ(fixture.Counters().exits, exits + 1); // nothing stays loaded
    }
    // An exception from process is contained on the audio thread.
    fixture.SetHostile(0);
    auto adapter = CVST3PluginAdapter::Create(path.c_str(), cid.bytes);
    ASSERT_NE(adapter, nullptr);
    fixture.SetHostile(5);
    Plugin::ProcessSetup setup;
    setup.maxBlockSize = 64;
    setup.inputsCount = 2;
    setup.outputsCount = 2;
    adapter->GetProcessor()->Prepare(setup, 48000.0);
    TestSupport::CTestStreams in(2, 64), out(2, 64);
    DSP::CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = 64;
    // Returning from this call is the check itself: an exception that got through would fail the
    // test.
    adapter->GetProcessor()->Process(data);
    // Reset before the adapter is destroyed at the end of the scope, so its teardown runs against
    // a plug-in that behaves normally.
    fixture.SetHostile(0);
}

} // namespace
} // namespace Vesk::Audio::VST3Host
