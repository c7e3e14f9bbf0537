// The slot menu over the real hosted formats (the VST 2, VST3 and Audio Unit fixtures in their own
// slot values): the plug-ins' own presets, with and without oversampling, their preset files
// through the scripted file dialogs, and "Relocate..." for a plug-in whose file went missing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "audio/pluginhost/au/CAUPluginAdapter.h"
#include "audio/pluginhost/au/CAUPluginPropertyValue.h"
#include "audio/pluginhost/common/CAudioPluginWrapper.h"
#include "audio/pluginhost/common/PresetsFolder.h"
#include "audio/pluginhost/vst2/CVSTPluginAdapter.h"
#include "audio/pluginhost/vst2/CVSTPluginPropertyValue.h"
#include "audio/pluginhost/vst3/CVST3PluginAdapter.h"
#include "audio/pluginhost/vst3/CVST3PluginPropertyValue.h"
#include "tests/audio/pluginhost/au/AUTestFixtures.h"
#include "tests/audio/pluginhost/common/SlotMenuTestKit.h"
#include "tests/audio/pluginhost/vst2/VSTTestFixtures.h"
#include "tests/audio/pluginhost/vst3/VST3TestFixtures.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"
#include "tests/support/gui/CScriptedPanels.h"

namespace Vesk::Audio::PluginHost {
namespace {

using DataModel::Objects::IDynamicPropertyValue;
using Platform::Vst2::AEffect;
using TestSupport::VST2::Fixture;
using TestSupport::VST3::FixtureBundle;
using TestSupport::VST3::FixtureClass;
using VST3Host::CVST3PluginAdapter;
using VST3Host::CVST3PluginPropertyValue;
using VSTHost::CVSTPluginAdapter;
using VSTHost::CVSTPluginPropertyValue;

constexpr int32_t kPlainId = Platform::Vst2::FourCharCode('F', 'x', 'P', 'l');
// The VST3 fixture's program-change parameter.
constexpr Steinberg::Vst::ParamID kProgramParam = 107;

class SlotMenuHostedFormats : public TestSupport::CSlotMenuFixture {
public:
    const IAudioPluginPropertyValue* SlotValue() const
    {
        // GetMember returns an untyped pointer, so the cast must name exactly the interface that
        // was asked for.
        return static_cast<const IAudioPluginPropertyValue*>(slot->GetValue().GetMember(IAudioPluginPropertyValue::InterfaceId));
    }
    // The slot's plug-in as its format made it (inside the oversampling wrapper, if any).
    Plugin::IAudioPlugin* FormatPlugin() const
    {
        const IAudioPluginPropertyValue* value = SlotValue();
        Plugin::IAudioPlugin* plugin = value != nullptr && value->GetPlugin() != nullptr ? value->GetPlugin()->Get() : nullptr;
        // The cast of a null plug-in gives null, so an empty slot falls through and null is
        // returned.
        if (auto* wrapper = dynamic_cast<CAudioPluginWrapper*>(plugin))
            return &wrapper->GetWrapped();
        return plugin;
    }
    bool IsWrapped() const
    {
        const IAudioPluginPropertyValue* value = SlotValue();
        return value != nullptr && value->GetPlugin() != nullptr &&
               dynamic_cast<CAudioPluginWrapper*>(value->GetPlugin()->Get()) != nullptr;
    }

    // Must stay above home, whose path lies inside this folder; it is also destroyed after home.
    TestSupport::CTempFolder temp;
    TestSupport::CScopedEnvironment home{"HOME", temp.Sub("home").c_str()};
    TestSupport::CRecordingMessageBoxes boxes;
    TestSupport::CScriptedPanels panels;
};

// One row of the preset test. The listed text is indented as the menu snapshot prints it, while
// chosen is the bare item title, because titles are compared exactly.
struct SFormatPresets {
    const char* format;
    // A value with the fixture loaded, run at the given oversampling ratio.
    std::function<std::unique_ptr<IDynamicPropertyValue>()> make;
    const char* listed;
    const char* chosen;
    // What the plug-in shows of the chosen preset, and what it must show.
    std::function<double(Plugin::IAudioPlugin&)> selected;
    double expected;
};

std::unique_ptr<IDynamicPropertyValue> LoadedVST()
{
    auto value = std::make_unique<CVSTPluginPropertyValue>();
    // A function that returns a value cannot use ASSERT_TRUE, so a failed load is recorded here
    // and the test stops later, where it asserts that the slot has a plug-in.
    EXPECT_TRUE(value->LoadPlugin(Fixture("Plain"), 0, "Plain"));
    return value;
}

std::unique_ptr<IDynamicPropertyValue> LoadedVST3()
{
    // As the scanned list's factory makes it.
    auto value = std::make_unique<CVST3PluginPropertyValue>();
    value->SetDescription(FixtureBundle("Good"), FixtureClass("Good"), "Good");
    EXPECT_TRUE(value->LoadPlugin(FixtureBundle("Good"), FixtureClass("Good")));
    return value;
}

std::unique_ptr<IDynamicPropertyValue> LoadedAU()
{
    AUHost::TestSupport::UseFixtureFolder();
    auto value = std::make_unique<AUHost::CAUPluginPropertyValue>();
    EXPECT_TRUE(
        value->LoadPlugin({Platform::AU::FourCC("aufx"), Platform::AU::FourCC("dely"), AUHost::TestSupport::kMaker}, "Delay"));
    return value;
}

IAudioPluginPropertyValue& SlotFace(IDynamicPropertyValue& value)
{
    // Dereferences without a null check, so it suits only values known to offer this interface.
    return *static_cast<IAudioPluginPropertyValue*>(value.GetMember(IAudioPluginPropertyValue::InterfaceId));
}

TEST_F(SlotMenuHostedFormats, PresetsListThePluginsOwnAndChoosingOneSelectsIt)
{
    const SFormatPresets formats[] = {
        {"VST", LoadedVST, "  Soft\n  Loud\n", "Loud",
         [](Plugin::IAudioPlugin& plugin) {
             // A cast to a reference throws when the plug-in is of another format, which fails the
             // test instead of going on with a null pointer.
             AEffect* effect = dynamic_cast<CVSTPluginAdapter&>(plugin).GetEffect();
             // Programs count from zero: "Soft" is 0 and "Loud" is 1, hence the expected 1.0.
             return static_cast<double>(effect->dispatcher(effect, Platform::Vst2::effGetProgram, 0, 0, nullptr, 0.0f));
         },
         1.0},
        {"VST3", LoadedVST3, "  Program 0\n  Program 1\n  Program 2\n  Preset 3\n  Program 4\n", "Program 2",
         [](Plugin::IAudioPlugin& plugin) {
             // The parameter is normalized to the range 0 to 1. Five programs make four steps, so
             // "Program 2" is 2 / 4 = 0.5.
             return dynamic_cast<CVST3PluginAdapter&>(plugin).GetController()->getParamNormalized(kProgramParam);
         },
         0.5},
        {"AU", LoadedAU, "  Ten\n  Twenty\n  Thirty\n", "Twenty",
         [](Plugin::IAudioPlugin& plugin) {
             // Reads the gain from the unit itself, so the check shows that the preset changed the
             // sound settings and not just a selected index.
             return static_cast<double>(AUHost::TestSupport::Parameter(
                 dynamic_cast<AUHost::CAUPluginAdapter&>(plugin).GetAUProcessor().GetUnit(), ::AUFixture::kParamGain));
         },
         -20.0},
    };
    for (const SFormatPresets& f : formats) {
        // At ratio 1 the slot holds the format's own adapter, at 2 the adapter sits inside a
        // wrapper. The menu and the chosen preset must be the same either way.
        for (const double ratio : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(f.format) + " at ratio " + std::to_string(ratio));
            std::unique_ptr<IDynamicPropertyValue> value = f.make();
            SlotFace(*value).SetOversampling(ratio, 1);
            slot->SetValue(*value);
            // The local value goes before the menu is made, so the checks below depend only on
            // what the slot itself keeps.
            value.reset();
            Make();
            ASSERT_NE(FormatPlugin(), nullptr);
            EXPECT_EQ(IsWrapped(), ratio != 1.0);
            const std::string snapshot = Popup();
            EXPECT_NE(snapshot.find(std::string("Presets >\n  Load Preset...\n  Save Preset As...\n  ---\n") + f.listed),
                      std::string::npos)
                << snapshot;
            // Finds the item by its titles in a freshly built menu, then has the scripted popup
            // pick that index path.
            Choose({"Presets", f.chosen});
            EXPECT_EQ(f.selected(*FormatPlugin()), f.expected);
            // The action is disconnected before it is destroyed, and both happen before the next
            // round puts another value into the slot.
            action->Disconnect();
            action.reset();
        }
    }
}

TEST_F(SlotMenuHostedFormats, AVSTProgramFileRoundTripsThroughTheFileDialogs)
{
    std::unique_ptr<IDynamicPropertyValue> value = LoadedVST();
    slot->SetValue(*value);
    value.reset();
    Make();
    // A raw pointer into the slot's plug-in, used until the end of the test. It holds only while
    // the slot keeps this same plug-in, so loading a preset must change the plug-in in place.
    AEffect* effect = dynamic_cast<CVSTPluginAdapter&>(*FormatPlugin()).GetEffect();
    effect->setParameter(effect, 0, 0.25f);

    // The panel answers without an extension, yet the file is read back as "Warm.fxp": saving has
    // to add it.
    panels.choices = {temp.Sub("Warm")};
    Choose({"Presets", "Save Preset As..."});
    EXPECT_TRUE(panels.seenSave);
    EXPECT_EQ(panels.seenFolder, GetDefaultPresetsFolder());
    const std::string saved = TestSupport::CTempFolder::ReadFile(temp.Sub("Warm.fxp"));
    // Has to come before the substr calls, since substr throws when its start lies beyond the end
    // of a short file.
    ASSERT_GE(saved.size(), 12u);
    // An fxp file begins with "CcnK" and a four-byte length, so its kind stands at offset 8.
    // "FxCk" is a program stored as a list of parameter values.
    EXPECT_EQ(saved.substr(0, 4), "CcnK");
    EXPECT_EQ(saved.substr(8, 4), "FxCk");

    // Moves the parameter away from the saved value, so that only a real load can bring back 0.25.
    // Both numbers are exact in binary, which allows the plain comparison.
    effect->setParameter(effect, 0, 0.75f);
    panels.choices = {temp.Sub("Warm.fxp")};
    Choose({"Presets", "Load Preset..."});
    EXPECT_EQ(panels.seenTitle, "Open Preset File");
    EXPECT_EQ(effect->getParameter(effect, 0), 0.25f);
}

// One row of the relocation test: refused is an existing file without the wanted plug-in, found is
// the file that holds it.
struct SMissingPlugin {
    const char* format;
    std::function<std::unique_ptr<IDynamicPropertyValue>()> make;
    std::string refused;
    std::string found;
};

TEST_F(SlotMenuHostedFormats, RelocateLoadsAMissingPluginFromTheFileThatHoldsIt)
{
    const SMissingPlugin missing[] = {
        {"VST",
         [] {
             auto value = std::make_unique<CVSTPluginPropertyValue>();
             // Only the identity is set and nothing is loaded, so the slot knows which plug-in it
             // wants but holds none.
             value->SetIdentity("/gone/Plain.so", kPlainId, "Plain Fixture");
             return std::unique_ptr<IDynamicPropertyValue>(std::move(value));
         },
         Fixture("Shell"), Fixture("Plain")},
        {"VST3",
         [] {
             auto value = std::make_unique<CVST3PluginPropertyValue>();
             value->SetDescription("/gone/Good.vst3", FixtureClass("Good"), "Good");
             return std::unique_ptr<IDynamicPropertyValue>(std::move(value));
         },
         FixtureBundle("SingleObject"), FixtureBundle("Good")},
    };
    for (const SMissingPlugin& m : missing) {
        SCOPED_TRACE(m.format);
        // The recorded boxes pile up over the rounds, so the count is compared with its value at
        // the start of this one.
        const std::size_t shown = boxes.GetBoxes().size();
        slot->SetValue(*m.make());
        Make();
        ASSERT_EQ(FormatPlugin(), nullptr);
        // One "Relocate..." uses both answers: the first file is refused with a message, then the
        // panel asks again and the second is accepted.
        panels.choices = {m.refused, m.found};
        Choose({"Relocate..."});
        ASSERT_EQ(boxes.GetBoxes().size(), shown + 1); // the file of another plug-in is refused
        EXPECT_EQ(boxes.GetBoxes().back().messageText, "Error Relocating the Plug-In");
        ASSERT_NE(FormatPlugin(), nullptr);
        // The slot must now name the new file instead of the path under "/gone".
        EXPECT_EQ(SlotValue()->GetPathText(), m.found);
        action->Disconnect();
        action.reset();
    }
}

} // namespace
} // namespace Vesk::Audio::PluginHost
