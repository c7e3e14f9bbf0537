// The window's keyboard path: a key no view took reaches the window's keyboard target, else its
// owner window, else the native window's own handling (Escape as the cancel operation);
// close-on-Escape comes first. Native widgets without targets of their own pass keys up to the
// window like plain views.
#include "framework/datamodel/CCaptureText.h"
#include "framework/gui/controls/CTextEditBoxBase.h"
#include "framework/gui/events/IKeyboardTarget.h"
#include "framework/gui/events/VirtualKeys.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/windows/CWindow.h"
#include "framework/gui/windows/WindowStyle.h"
#include "tests/support/gui/CFilledWidget.h"
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

using namespace Vesk;
using namespace Vesk::GUI;
using Native::CNativeWindow;
using Native::ENativeEventType;
using Native::NativeEvent;

namespace {

// Records the keys it hears; accepts only the virtual key it is given (-1: none).
class CRecordingKeyboard : public IKeyboardTarget {
public:
    void OnKeyDown(const IKeyEvent& event) override { log += "down" + std::to_string(event.GetVirtualKey()) + ";"; }
    void OnKeyUp(const IKeyEvent& event) override { log += "up" + std::to_string(event.GetVirtualKey()) + ";"; }
    void OnKeyChar(const IKeyEvent&) override {}
    bool AcceptsKey(const IKeyEvent& event) override { return event.GetVirtualKey() == accepted; }
    void OnFocusGained(const IEvent&) override {}
    void OnFocusLost(const IEvent&) override {}
    int accepted = -1;
    std::string log;
};

// A frame window whose keyboard target is a recording one (or the default, when asked).
class CKeyWindow : public CWindow {
public:
    bool CreateNative(CNativeWindow* parent) override { return CreateWithFlags(parent, WindowStyle::kFrame); }
    IKeyboardTarget* GetKeyboardTarget() override { return useDefault ? CWindow::GetKeyboardTarget() : &keyboard; }
    [[nodiscard]] CNativeWindow* Native() const { return GetNativeWindow(); }
    CRecordingKeyboard keyboard;
    bool useDefault = false;
};

NativeEvent Key(ENativeEventType type, const char* text)
{
    NativeEvent event;
    event.type = type;
    std::strncpy(event.characters, text, NativeEvent::kMaxTextBytes - 1);
    std::strncpy(event.charactersIgnoringModifiers, text, NativeEvent::kMaxTextBytes - 1);
    return event;
}

bool Send(CWindow& window, ENativeEventType type, const char* text)
{
    NativeEvent event = Key(type, text);
    return static_cast<CNativeWindow*>(window.GetNativeHandle())->SendEvent(event);
}

void DrainLoop()
{
    Native::CNativeLoop& loop = Native::CNativeLoop::Main();
    (void)loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, std::chrono::seconds(10));
}

constexpr const char* kEscape = "\x1b";

} // namespace

TEST(WindowKeyboard, KeysGoToTheTargetThenTheOwnerThenTheNativeWindow)
{
    CKeyWindow owner;
    CKeyWindow window;
    ASSERT_TRUE(owner.CreateNative(nullptr));
    ASSERT_TRUE(window.CreateInWindow(&owner));
    window.keyboard.accepted = Keys::kCharacter;
    owner.keyboard.accepted = Keys::kTab;

    EXPECT_TRUE(Send(window, ENativeEventType::KeyDown, "a"));
    EXPECT_TRUE(Send(window, ENativeEventType::KeyUp, "a"));
    EXPECT_EQ(window.keyboard.log, "down0;up0;");
    EXPECT_EQ(owner.keyboard.log, "");

    // Refused by the window: the owner window hears the same key.
    EXPECT_TRUE(Send(window, ENativeEventType::KeyDown, "\t"));
    EXPECT_EQ(owner.keyboard.log, "down3;");
    // Refused by both: nobody takes it, and it does not come back to the window.
    EXPECT_FALSE(Send(window, ENativeEventType::KeyDown, " "));
    EXPECT_EQ(window.keyboard.log, "down0;up0;");
    EXPECT_EQ(owner.keyboard.log, "down3;");
    DrainLoop();
}

TEST(WindowKeyboard, EscapeClosesOnlyWithCloseOnEscape)
{
    struct Case {
        const char* name;
        bool closeOnEscape;
        bool defaultTarget;
        int accepted;
        const char* log;
        bool createdAfter;
    };
    const Case cases[] = {
        {"the target takes it", false, false, Keys::kEsc, "down4;", true},
        {"close-on-Escape comes first", true, false, Keys::kEsc, "", false},
        {"the default target: the native cancel operation", true, true, -1, "", false},
        {"the default target without close-on-Escape", false, true, -1, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKeyWindow window;
        window.useDefault = c.defaultTarget;
        window.keyboard.accepted = c.accepted;
        window.SetCloseOnEscape(c.closeOnEscape);
        ASSERT_TRUE(window.CreateNative(nullptr));
        (void)Send(window, ENativeEventType::KeyDown, kEscape);
        EXPECT_EQ(window.keyboard.log, c.log);
        EXPECT_EQ(window.IsCreated(), c.createdAfter);
    }
    DrainLoop();
}

TEST(WindowKeyboard, AWidgetWithoutTargetsPassesKeysUpToItsWindow)
{
    CKeyWindow window;
    window.SetSize({100, 60});
    window.keyboard.accepted = Keys::kCharacter;
    ASSERT_TRUE(window.CreateNative(nullptr));
    TestSupport::CFilledWidget widget;
    widget.SetSize({100, 60});
    widget.SetFocusable(true);
    ASSERT_TRUE(widget.CreateInWindow(&window));
    widget.SetFocus(true);
    ASSERT_TRUE(widget.HasFocus());
    EXPECT_TRUE(Send(window, ENativeEventType::KeyDown, "x"));
    EXPECT_EQ(window.keyboard.log, "down0;");
    // Return also stands for a line feed: the widget's default target passes the key on once.
    EXPECT_FALSE(Send(window, ENativeEventType::KeyDown, "\r"));
    EXPECT_EQ(window.keyboard.log, "down0;");
    DrainLoop();
}

// Escape typed into a focused edit box is the window's cancel: a close-on-Escape window closes.
TEST(WindowKeyboard, EscapeFromAFocusedEditBoxCancels)
{
    CKeyWindow window;
    window.useDefault = true;
    window.SetCloseOnEscape(true);
    ASSERT_TRUE(window.CreateNative(nullptr));
    DataModel::CCaptureText text{"abc"};
    Widgets::CTextEditBoxBase edit{text};
    TestSupport::CFilledWidget back;
    back.SetSize({200, 100});
    window.SetContent(&back, false);
    ASSERT_TRUE(edit.CreateInWidget(&back));
    edit.SetFocus(true);
    ASSERT_TRUE(edit.HasFocus());
    (void)Send(window, ENativeEventType::KeyDown, kEscape);
    EXPECT_FALSE(window.IsCreated());
    EXPECT_STREQ(text.GetValue(), "abc");
    window.SetContent(nullptr, false);
    DrainLoop();
}
