// The network device settings dialog driven through its skin on the offscreen back end: what
// "Ok", "Cancel" and the close button write and notify, which rows the skin shows for which
// values, the ports' range, a skin that fails to load, and the modal run over a parent. The
// dialog is written as "lumbra-network-device-settings.png" in the temporary folder for a person
// to look at.
#include "product/mixer/net/CNetworkAudioDevicePrefsDialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include "framework/appengine/model/GetTypedObject.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/IAction.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "product/mixer/net/CNetworkAudioDevice.h"
#include "product/mixer/net/CNetworkAudioDeviceSettingsRunner.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/gui/WindowPixels.h"

namespace {

using namespace Vesk;
using Audio::IO::CNetworkAudioDevice;
using Audio::IO::CNetworkAudioDevicePrefsDialog;
using GUI::Native::CNativeLoop;

// Runs the settings dialog without a user: tests change the skin's params and execute its actions
// by id, then check the device's values and the number of change notifications. The fixture owns
// the device, a counting listener and the dialog, and Open builds a new dialog on the same device.
// Closing a window leaves work on the main native loop, so DrainLoop runs it until the queue is
// empty, for ten seconds at most, and then makes one more pass without waiting. Results are
// checked after that drain.
void DrainLoop()
{
    CNativeLoop& loop = CNativeLoop::Main();
    (void)loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, std::chrono::seconds(10));
    (void)loop.RunOnce(std::chrono::milliseconds(0));
}

// A device, its change notifications counted, and its dialog created.
class NetworkDeviceDialog : public ::testing::Test {
protected:
    NetworkDeviceDialog() { device.GetSettingsChangedEvent()->AddListenerRef(counter); }
    // The order matters: the dialog goes first, then the loop runs what its end has queued while
    // the device and the counter still exist. The listener is removed last, before the counter it
    // refers to is destroyed.
    ~NetworkDeviceDialog() override
    {
        dialog.reset();
        DrainLoop();
        device.GetSettingsChangedEvent()->RemoveListenerRef(counter);
    }
    // Replaces an earlier dialog, so a test can open twice on one device. The window gets no
    // parent.
    void Open(const char* skin = CNetworkAudioDevicePrefsDialog::kSkinText)
    {
        dialog = std::make_unique<CNetworkAudioDevicePrefsDialog>(device, skin);
        ASSERT_TRUE(dialog->CreateNative(nullptr));
    }
    AppEngine::IAppObjectsDictionary& Objects() { return dialog->GetSkinWidget().GetSkinUI().GetModel().GetObjects(); }
    // Looks a param up by its id in the skin's model. An unknown id fails the test but yields the
    // stand-by param missing, so callers always have a valid reference and the test can go on.
    DataModel::ICaptureParam& Param(const char* id)
    {
        auto* param = AppEngine::GetTypedObject<DataModel::ICaptureParam>(Objects(), id, false);
        EXPECT_NE(param, nullptr) << id;
        return param != nullptr ? *param : missing;
    }
    // Edits a param as its control does: inside one capture.
    void Edit(const char* id, double value)
    {
        DataModel::ICaptureParam& param = Param(id);
        param.BeginCapture();
        param.SetValue(value);
        param.EndCapture();
    }
    // Executes one of the skin's actions, such as "Apply" or "Cancel". The window is checked only
    // after the loop has drained, since the action need not have closed it by the time Execute
    // returns.
    void Run(const char* action)
    {
        auto* found = AppEngine::GetTypedObject<DataModel::Objects::IConstAction>(Objects(), action, false);
        ASSERT_NE(found, nullptr) << action;
        found->Execute();
        DrainLoop();
        EXPECT_FALSE(dialog->IsCreated()) << action << " closes the window";
    }
    // A cell's visibility is itself a param named after the cell: "send_to_cell" is read from
    // "send_to_cell.display", where 0 means hidden.
    bool Shown(const char* cell) { return Param((std::string(cell) + ".display").c_str()).GetValue() != 0.0; }

    // Declared before the dialog, which works on this device, and therefore destroyed after it.
    CNetworkAudioDevice device{nullptr};
    int notified = 0;
    TestSupport::CFunctionCommand counter{[this] { ++notified; }};
    std::unique_ptr<CNetworkAudioDevicePrefsDialog> dialog;
    DataModel::Objects::CCaptureParam missing;
};

TEST_F(NetworkDeviceDialog, OkAfterEditingOnlyThePortWritesItAndNotifiesOnce)
{
    device.SetServerPort(9000);
    device.SetClientHostName("mixer.local");
    Open();
    EXPECT_STREQ(dialog->GetTitle(), "Wayline Slave Settings");
    EXPECT_EQ(Param("rcv_port").GetValue(), 9000.0);
    // A param holds a double while the port is an integer: 9100.4 must reach the device as 9100.
    Edit("rcv_port", 9100.4);
    Run("Apply");
    EXPECT_EQ(device.GetServerPort(), 9100);
    EXPECT_EQ(device.GetClientHostName(), "mixer.local");
    // The client's port was never set, so this is its default, which "Ok" must leave alone just
    // like the host name set above.
    EXPECT_EQ(device.GetClientPort(), 8081);
    EXPECT_EQ(notified, 1);
}

TEST_F(NetworkDeviceDialog, CancelAndOkWithoutAnEditChangeNothing)
{
    Open();
    Edit("rcv_port", 9100);
    Edit("send_compression", 4);
    Run("Cancel");
    // 8080 and compression 1 are the device's defaults; neither of the two edits may get through.
    EXPECT_EQ(device.GetServerPort(), 8080);
    EXPECT_EQ(device.GetClientAudioCompression(), 1);
    EXPECT_EQ(notified, 0);

    Open();
    // Changed behind the dialog's back: "Ok" without an edit must not write the old value back.
    device.SetServerPort(9200);
    Run("Apply");
    EXPECT_EQ(device.GetServerPort(), 9200);
    // The direct call to SetServerPort raises no event of its own, so the counter reflects what
    // the dialog does.
    EXPECT_EQ(notified, 0);
}

TEST_F(NetworkDeviceDialog, TheCloseButtonAppliesAnEdit)
{
    Open();
    Edit("send_scope", 1);
    (void)static_cast<GUI::Native::CNativeWindow*>(dialog->GetNativeHandle())->PerformClose();
    DrainLoop();
    EXPECT_FALSE(device.IsLocalClient());
    EXPECT_EQ(notified, 1);
}

TEST_F(NetworkDeviceDialog, RowsShowForTheValuesThatUseThem)
{
    device.SetLocalServer(true);
    Open();
    EXPECT_EQ(Param("rcv_scope").GetValue(), 0.0) << "Local Host";
    struct Case {
        const char* param;
        double value;
        const char* cell;
        bool shown;
    };
    // The edits are made one after another in the same dialog, so each case starts from the values
    // the earlier ones left. The pairs go from 0 to 1 to show that a row comes back after it was
    // hidden.
    const Case cases[] = {
        {"rcv_scope", 0, "rcv_upnp_cell", false},          {"rcv_scope", 1, "rcv_upnp_cell", true},
        {"send_scope", 0, "send_hostname_cell", false},    {"send_scope", 1, "send_hostname_cell", true},
        {"send_enabled", 0, "send_to_cell", false},        {"send_enabled", 1, "send_to_cell", true},
        {"has_buffer_size", 0, "buffer_size_cell", false}, {"has_drift_comp", 0, "drift_comp_cell", false},
    };
    for (const Case& c : cases) {
        Edit(c.param, c.value);
        EXPECT_EQ(Shown(c.cell), c.shown) << c.param << "=" << c.value << " " << c.cell;
    }
    const std::string path = (std::filesystem::temp_directory_path() / "lumbra-network-device-settings.png").string();
    // Brings the window up to date with the last edits before its pixels are written.
    dialog->UpdateNow();
    EXPECT_TRUE(TestSupport::WriteWindowPNG(*dialog, path.c_str()));
    std::cout << "[ picture ] " << path << "\n";
}

TEST_F(NetworkDeviceDialog, PortsRangeFromOneTo65535)
{
    Open();
    for (const char* port : {"rcv_port", "send_port"}) {
        EXPECT_EQ(Param(port).GetInfo().GetMin(), 1.0) << port;
        EXPECT_EQ(Param(port).GetInfo().GetMax(), 65535.0) << port;
    }
    Param("send_port").BeginCapture();
    // Goes in as typed text: "0" lies below the minimum, so the param takes 1, and that is what
    // "Ok" writes to the device.
    Param("send_port").SetValueFromText("0");
    Param("send_port").EndCapture();
    Run("Apply");
    EXPECT_EQ(device.GetClientPort(), 1);
}

TEST_F(NetworkDeviceDialog, ASkinThatFailsToLoadWritesAndNotifiesNothing)
{
    // The text breaks off in the middle of a tag, after a param "dirty" that defaults to 1. Even
    // so, the window opens with a fallback title, and destroying it must not write to the device.
    Open("<SKIN><MODEL><PARAM id=\"dirty\" default=\"1\"/></MODEL><ROW><BROKEN");
    EXPECT_STREQ(dialog->GetTitle(), "Network Device Settings");
    dialog->Destroy();
    DrainLoop();
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(device.GetServerPort(), 8080);
}

TEST_F(NetworkDeviceDialog, TheDeviceRunsTheDialogModallyOverItsParentUntilItCloses)
{
    Audio::IO::CNetworkAudioDeviceSettingsRunner runner;
    device.SetSettingsDialog(&runner);
    // Posted before the dialog is shown, because ShowSettingsDialog does not return until the
    // dialog closes. The modal run loop mode lets the task run inside that nested loop, where it
    // edits the port and executes "Apply" to end the run. Capturing by reference works because the
    // test is still inside ShowSettingsDialog at that time.
    CNativeLoop::Main().Post(
        [&] {
            CNetworkAudioDevicePrefsDialog* running = runner.GetRunningDialog();
            ASSERT_NE(running, nullptr);
            EXPECT_TRUE(running->IsShown());
            auto* port = AppEngine::GetTypedObject<DataModel::ICaptureParam>(
                running->GetSkinWidget().GetSkinUI().GetModel().GetObjects(), "send_port", false);
            ASSERT_NE(port, nullptr);
            port->BeginCapture();
            port->SetValue(9001);
            port->EndCapture();
            auto* ok = AppEngine::GetTypedObject<DataModel::Objects::IConstAction>(
                running->GetSkinWidget().GetSkinUI().GetModel().GetObjects(), "Apply", false);
            ASSERT_NE(ok, nullptr);
            ok->Execute();
        },
        GUI::Native::kModalPanelRunLoopMode);
    device.ShowSettingsDialog(nullptr);
    // The runner has a running dialog only during the modal run; afterwards it reports null again.
    EXPECT_EQ(runner.GetRunningDialog(), nullptr);
    EXPECT_EQ(device.GetClientPort(), 9001);
    EXPECT_EQ(notified, 1);
}

} // namespace
