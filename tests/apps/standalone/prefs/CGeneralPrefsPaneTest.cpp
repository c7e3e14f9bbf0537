// The General pane over fake sub-systems: the driver list and what "None" runs, the device lists
// of a sub-system with separate devices and of one with a single device for both directions,
// the configuration list and the channel rows it shows, the channel maps, the buffer-size box's
// range, the sample rates, the tempo boxes and the tap-tempo dialog made once.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "apps/standalone/prefs/CGeneralPrefsPane.h"
#include "apps/standalone/prefs/ITriggerSetupDialogFactory.h"
#include "framework/appengine/widgets/CGUISysParamDropDownList.h"
#include "framework/appengine/widgets/CGUISysParamTextEditBox.h"
#include "framework/gui/dialogs/CToolkitDialog.h"
#include "framework/gui/native/CNativeMenu.h"
#include "framework/gui/windows/WindowStyle.h"
#include "product/mixer/net/CNetworkAudioDevice.h"
#include "tests/support/gui/DropDownListItems.h"
#include "tests/support/standalone/CPrefsWindowFixture.h"

namespace {

using namespace Vesk;
using TestSupport::Choose;
using TestSupport::Items;
using TestSupport::Standalone::CFakeSubSystem;
using TestSupport::Standalone::CPrefsWindowFixture;
using TestSupport::Standalone::DrainLoop;
using TestSupport::Standalone::Stroke;
using TestSupport::Standalone::Type;
using VeskExt::StandAlonePlugin::CGeneralPrefsPane;

constexpr uint32_t kEnd = 0xff57;
constexpr uint32_t kBackSpace = 0xff08;

// Three sub-systems: two devices with their own directions, none, and one device for both.
struct CPaneFixture : CPrefsWindowFixture {
    CPaneFixture()
    {
        CFakeSubSystem& alsa = audio.AddSubSystem("ALSA");
        alsa.AddDevice("HDA Intel", 2, 2);
        alsa.AddDevice("USB Mic", 1, 0);
        (void)audio.AddSubSystem("Empty");
        audio.AddSubSystem("Link", false).AddDevice("Wayline", 4, 3);
        Create();
        window->Open();
    }
    CGeneralPrefsPane& Pane() { return window->GetGeneralPane(); }
    // Replaces the box's text as a user does, then leaves the box (Return would press "Ok").
    void Retype(DataModel::GUIWidgets::CGUISysParamTextEditBox& box, const char* text)
    {
        box.SetFocus(true);
        Stroke(*window, kEnd);
        const size_t length = box.GetFieldText().size();
        for (size_t i = 0; i < length; ++i)
            Stroke(*window, kBackSpace);
        Type(*window, text);
        window->GetOkButton().SetFocus(true);
    }
};

TEST(GeneralPrefsPane, TheDriverListOffersNoneThenTheSubSystemsWithDevicesAndNoneRunsWithoutDevices)
{
    CPaneFixture f;
    CGeneralPrefsPane& pane = f.Pane();
    EXPECT_EQ(Items(pane.GetDriverList()), "None|ALSA|Link|");
    EXPECT_EQ(pane.GetDriverList().GetSelectedIndex(), 0);
    EXPECT_EQ(pane.GetInputDeviceList().GetItemCount(), 0);
    EXPECT_EQ(pane.GetStatusText(), "Audio Engine Is Running");
    // Two blocks of 256 frames at 44.1 kHz.
    EXPECT_EQ(pane.GetLatencyText(), "Estimated I/O Latency: 11.61 ms");
    EXPECT_FALSE(pane.GetInputSettingsButton().IsShown());

    Choose(pane.GetDriverList(), 1);
    EXPECT_EQ(f.engine->GetSubSystemIndex(), 0);
    EXPECT_EQ(Items(pane.GetInputDeviceList()), "No Device|HDA Intel|USB Mic|");
    EXPECT_EQ(Items(pane.GetOutputDeviceList()), "No Device|HDA Intel|") << "only devices with outputs";
    EXPECT_EQ(pane.GetInputLabel(), "Audio Input:");
    EXPECT_TRUE(pane.IsOutputRowShown());

    Choose(pane.GetInputDeviceList(), 2);
    Choose(pane.GetOutputDeviceList(), 1);
    EXPECT_EQ(f.engine->GetInputDeviceIndex(), 1);
    EXPECT_EQ(f.engine->GetOutputDeviceIndex(), 0);
    EXPECT_EQ(pane.GetStatusText(), "Audio Engine Is Running");

    // Another driver resets both lists to "No Device" and refills them.
    Choose(pane.GetDriverList(), 2);
    EXPECT_EQ(f.engine->GetSubSystemIndex(), 2);
    EXPECT_EQ(Items(pane.GetInputDeviceList()), "No Device|Wayline|");
    EXPECT_EQ(pane.GetInputDeviceList().GetSelectedIndex(), 0);
    EXPECT_EQ(pane.GetInputLabel(), "Audio Device:");
    EXPECT_FALSE(pane.IsOutputRowShown());
}

TEST(GeneralPrefsPane, ConfigurationsReadAsNamedCountsAndHideTheRowsTheyDoNotUse)
{
    CPaneFixture f;
    CGeneralPrefsPane& pane = f.Pane();
    auto* list = pane.GetConfigurationList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Items(*list), "Stereo (2 in-2 out)|1 in-0 out|Quad (4 in-4 out)|");
    EXPECT_EQ(list->GetSelectedIndex(), 0);
    ASSERT_EQ(pane.GetInputChannelRows(), 4) << "one row per channel of the widest configuration";
    EXPECT_TRUE(pane.IsChannelRowShown(true, 1));
    EXPECT_FALSE(pane.IsChannelRowShown(true, 2));

    Choose(*list, 1);
    EXPECT_EQ(f.engine->GetConfigIndex(), 1);
    EXPECT_FALSE(pane.IsChannelGroupShown(false)) << "no outputs: the whole group hides";
    EXPECT_TRUE(pane.IsChannelGroupShown(true));
    EXPECT_TRUE(pane.IsChannelRowShown(true, 0));
    EXPECT_FALSE(pane.IsChannelRowShown(true, 1));

    Choose(*list, 2);
    EXPECT_TRUE(pane.IsChannelRowShown(true, 3));
    EXPECT_TRUE(pane.IsChannelRowShown(false, 3));
}

TEST(GeneralPrefsPane, ChannelListsNameTheDeviceChannelsAndSetTheEngineMaps)
{
    CPaneFixture f;
    CGeneralPrefsPane& pane = f.Pane();
    Choose(pane.GetDriverList(), 1);
    Choose(pane.GetInputDeviceList(), 1);
    Choose(pane.GetOutputDeviceList(), 1);
    EXPECT_EQ(Items(pane.GetInputChannelList(0)), "None|Input 1|Input 2|");
    EXPECT_EQ(Items(pane.GetOutputChannelList(0)), "None|Output 1|Output 2|");
    // A new device gives the first channels in order.
    EXPECT_EQ(pane.GetInputChannelList(0).GetSelectedIndex(), 1);
    EXPECT_EQ(pane.GetInputChannelList(1).GetSelectedIndex(), 2);

    Choose(pane.GetInputChannelList(0), 2);
    EXPECT_EQ(f.engine->GetAudioInputMap(0), 1);
    Choose(pane.GetOutputChannelList(1), 0);
    EXPECT_EQ(f.engine->GetAudioOutputMap(1), -1);
    // A stored channel this device lacks shows "None"; the map stays.
    f.window->Destroy();
    DrainLoop();
    f.engine->SetAudioInputMap(1, 5);
    f.window->Open();
    EXPECT_EQ(pane.GetInputChannelList(1).GetSelectedIndex(), 0);
    EXPECT_EQ(f.engine->GetAudioInputMap(1), 5);

    // One device for both directions: the output rows list that device's outputs.
    Choose(pane.GetDriverList(), 2);
    Choose(pane.GetInputDeviceList(), 1);
    EXPECT_EQ(Items(pane.GetOutputChannelList(0)), "None|Output 1|Output 2|Output 3|");
}

TEST(GeneralPrefsPane, TheBufferSizeBoxStartsAtTheSmallestSizeTheEngineTakes)
{
    CPaneFixture f;
    CGeneralPrefsPane& pane = f.Pane();
    auto* box = pane.GetBufferSizeBox();
    ASSERT_NE(box, nullptr);
    struct Case {
        const char* typed;
        int size;
        const char* latency;
    };
    for (const Case& c : {Case{"0", 1, "0.05"}, Case{"128", 128, "5.80"}, Case{"5000", 2048, "92.88"}}) {
        f.Retype(*box, c.typed);
        EXPECT_EQ(f.engine->GetBufferSize(), c.size) << c.typed;
        EXPECT_EQ(pane.GetLatencyText(), std::string("Estimated I/O Latency: ") + c.latency + " ms") << c.typed;
    }
}

TEST(GeneralPrefsPane, TheSampleRateListSelectsTheEnginesRateOrNothing)
{
    CPaneFixture f;
    CGeneralPrefsPane& pane = f.Pane();
    EXPECT_EQ(Items(pane.GetSampleRateList()), "44100 Hz|48000 Hz|88200 Hz|96000 Hz|192000 Hz|");
    EXPECT_EQ(pane.GetSampleRateList().GetSelectedIndex(), 0);
    Choose(pane.GetSampleRateList(), 3);
    EXPECT_EQ(f.engine->GetSampleRate(), 96000.0);
    f.window->Destroy();
    DrainLoop();
    f.engine->SetSampleRate(22050.0);
    f.window->Open();
    EXPECT_EQ(pane.GetSampleRateList().GetSelectedIndex(), -1);
    EXPECT_EQ(f.engine->GetSampleRate(), 22050.0);
}

TEST(GeneralPrefsPane, TheTempoBoxesShowTheTransportAndFollowATempoSetElsewhere)
{
    CPaneFixture f;
    CGeneralPrefsPane& pane = f.Pane();
    ASSERT_NE(pane.GetTempoBox(), nullptr);
    EXPECT_EQ(pane.GetTempoBox()->GetFieldText(), "120.0");
    EXPECT_EQ(pane.GetNumeratorBox()->GetFieldText(), "4");
    EXPECT_EQ(pane.GetDenominatorBox()->GetFieldText(), "4");

    f.Retype(*pane.GetNumeratorBox(), "7");
    EXPECT_EQ(f.engine->GetTimeSigTop(), 7);
    // As tap tempo sets it: the box follows on the pane's timer.
    f.engine->SetTempo(96.5);
    GUI::Native::CNativeLoop& loop = GUI::Native::CNativeLoop::Main();
    EXPECT_TRUE(loop.RunUntil([&] { return pane.GetTempoBox()->GetFieldText() == "96.5"; }, std::chrono::seconds(10)))
        << pane.GetTempoBox()->GetFieldText();
}

// A window standing for the trigger set-up dialog.
class CFakeTriggerDialog : public GUI::Dialogs::CToolkitDialog {
public:
    CFakeTriggerDialog() : CToolkitDialog(GUI::WindowStyle::kTitled | GUI::WindowStyle::kClosable, false) {}
};

class CFakeDialogFactory : public VeskExt::StandAlonePlugin::ITriggerSetupDialogFactory {
public:
    std::unique_ptr<GUI::CWindow> CreateTriggerSetupDialog(Audio::Plugin::IMIDIActionTriggerSetting& setting,
                                                           Audio::Plugin::IConstMIDICCMessage* messages, const char* name,
                                                           Core::ICapture&) override
    {
        ++created;
        lastSetting = &setting;
        lastMessages = messages;
        lastName = name;
        return std::make_unique<CFakeTriggerDialog>();
    }
    int created = 0;
    Audio::Plugin::IMIDIActionTriggerSetting* lastSetting = nullptr;
    Audio::Plugin::IConstMIDICCMessage* lastMessages = nullptr;
    std::string lastName;
};

TEST(GeneralPrefsPane, TapTempoSetupShowsOneDialogOverTheEnginesTrigger)
{
    CPaneFixture f;
    CFakeDialogFactory factory;
    f.window->SetTriggerSetupDialogFactory(&factory);
    CGeneralPrefsPane& pane = f.Pane();
    for (int i = 0; i < 2; ++i) {
        pane.GetTapTempoButton().Click();
        ASSERT_NE(pane.GetTapTempoDialog(), nullptr);
        EXPECT_TRUE(pane.GetTapTempoDialog()->IsCreated());
        EXPECT_TRUE(pane.GetTapTempoDialog()->IsShown());
    }
    EXPECT_EQ(factory.created, 1);
    EXPECT_EQ(factory.lastSetting, f.engine->GetTapTempoMIDISetting());
    EXPECT_EQ(factory.lastMessages, nullptr) << "no message source: no learning";
    EXPECT_EQ(factory.lastName, "Tap Tempo");
}

} // namespace

namespace {

// One network device for both directions whose sessions are fakes (no socket is opened).
class CNetworkLikeSubSystem : public Audio::IO::IAudioSubSystem {
public:
    const char* GetName() const override { return "Network Audio"; }
    Containers::IVector<Audio::IO::IAudioDevice>& GetDevices() override { return m_list; }
    bool CanUseDifferentInputAndOutputDevices() const override { return false; }
    bool IsSampleRateSupported(Audio::IO::IAudioDevice*, Audio::IO::IAudioDevice*, double) override { return true; }
    Audio::IO::IAudioSession* OpenSession(Audio::IO::IAudioDevice*, Audio::IO::IAudioDevice*, int32_t bufferSize, int32_t inputs,
                                          int32_t outputs, double rate) override
    {
        ++opened;
        return new TestSupport::Standalone::CFakeSession(inputs, outputs, bufferSize, rate);
    }

    Audio::IO::CNetworkAudioDevice device{this};
    int opened = 0;

private:
    struct CList : Containers::IVector<Audio::IO::IAudioDevice> {
        explicit CList(Audio::IO::IAudioDevice& device) : m_device(device) {}
        int GetCount() const override { return 1; }
        const Audio::IO::IAudioDevice& GetAt(int) const override { return m_device; }
        Audio::IO::IAudioDevice& GetAt(int) override { return m_device; }
        Audio::IO::IAudioDevice& m_device;
    } m_list{device};
};

// Stands for the settings dialog: records its parent and reports a change, as "Ok" does.
class CChangingDialog : public Audio::IO::INetworkAudioDeviceSettingsDialog {
public:
    void Run(Audio::IO::CNetworkAudioDevice& device, void* parentWindow) override
    {
        parent = parentWindow;
        device.NotifySettingsChanged();
    }
    void* parent = nullptr;
};

TEST(GeneralPrefsPane, TheDeviceSettingsButtonShowsTheDialogOverTheWindowAndAChangeReopensTheDevice)
{
    // Declared before the engine, which goes first.
    CNetworkLikeSubSystem network;
    CChangingDialog dialog;
    network.device.SetSettingsDialog(&dialog);
    struct CFixture : CPrefsWindowFixture {
        CGeneralPrefsPane& Pane() { return window->GetGeneralPane(); }
    } f;
    f.audio.AddSubSystem("ALSA").AddDevice("HDA Intel", 2, 2);
    f.audio.AddExternal(network);
    f.Create();
    f.window->Open();
    CGeneralPrefsPane& pane = f.Pane();
    Choose(pane.GetDriverList(), 2);
    EXPECT_FALSE(pane.GetInputSettingsButton().IsShown()) << "no device yet";
    Choose(pane.GetInputDeviceList(), 1);
    EXPECT_EQ(f.engine->GetInputDeviceIndex(), 0);
    EXPECT_EQ(f.engine->GetOutputDeviceIndex(), 0) << "the one device serves both directions";
    EXPECT_TRUE(pane.GetInputSettingsButton().IsShown());
    // The network device names its inputs; the outputs come from the same device.
    EXPECT_EQ(pane.GetOutputChannelList(0).GetItemCount(), 1 + Audio::IO::CNetworkAudioDevice::kChannels);

    const int opened = network.opened;
    pane.GetInputSettingsButton().Click();
    EXPECT_EQ(dialog.parent, f.window->GetNativeHandle());
    DrainLoop();
    EXPECT_GT(network.opened, opened) << "the change reopens the device";
    EXPECT_EQ(pane.GetStatusText(), "Audio Engine Is Running");
}

// A JACK whose "system" device runs at 48 kHz only, beside a sub-system without devices.
void AddServerAt48kHz(CPrefsWindowFixture& f)
{
    CFakeSubSystem& jack = f.audio.AddSubSystem("JACK Audio Connection Kit");
    jack.AddDevice("system", 2, 2);
    jack.onlyRate = 48000.0;
    (void)f.audio.AddSubSystem("Empty");
    f.Create();
}

// A server at another rate than the engine's: the pane says why below the status line and offers
// the server's rate, which the button takes.
TEST(GeneralPrefsPane, WhyTheDeviceDoesNotRunShowsBelowTheStatusWithAButtonForTheRateItRuns)
{
    CPrefsWindowFixture f;
    AddServerAt48kHz(f);
    f.engine->SetSubSystemName("JACK");
    f.engine->SetInputDeviceName("system");
    f.engine->SetOutputDeviceName("system");
    f.engine->OpenAudio(false);
    f.engine->Start();
    f.window->Open();
    CGeneralPrefsPane& pane = f.window->GetGeneralPane();
    EXPECT_EQ(pane.GetStatusText(), "Audio Engine Is NOT Running");
    EXPECT_EQ(pane.GetProblemText(), "The audio device \"system\" cannot run at 44100 Hz: it runs at 48000 Hz.");
    ASSERT_TRUE(pane.IsUseOfferedRateShown());
    pane.GetUseOfferedRateButton().Click();
    EXPECT_EQ(f.engine->GetSampleRate(), 48000.0);
    EXPECT_EQ(pane.GetStatusText(), "Audio Engine Is Running");
    EXPECT_EQ(pane.GetProblemText(), "");
    EXPECT_FALSE(pane.IsUseOfferedRateShown());
    EXPECT_EQ(pane.GetSampleRateList().GetSelectedIndex(), 1);
}

// Why the device does not run may come while the window is open (a driver and a device chosen in
// it): the lines that say it, the rate's button and "Restart Audio Engine" below them stay inside
// the page, which the window sized at its opening; they fell below its edge.
TEST(GeneralPrefsPane, AProblemThatComesWhileTheWindowIsOpenLeavesItsButtonsOnThePage)
{
    CPrefsWindowFixture f;
    AddServerAt48kHz(f);
    f.engine->OpenAudio(false);
    f.engine->Start();
    f.window->Open();
    CGeneralPrefsPane& pane = f.window->GetGeneralPane();
    ASSERT_EQ(pane.GetProblemText(), "");
    Choose(pane.GetDriverList(), 1);
    Choose(pane.GetInputDeviceList(), 1);
    DrainLoop();
    ASSERT_NE(pane.GetProblemText(), "");
    ASSERT_TRUE(pane.IsUseOfferedRateShown());
    const double page = pane.GetSize().height;
    for (GUI::Widgets::CButton* button : {&pane.GetUseOfferedRateButton(), &pane.GetRestartButton()}) {
        SCOPED_TRACE(button->GetText());
        EXPECT_LE(button->GetPositionInHost().y + button->GetSize().height, page);
    }
}

} // namespace
