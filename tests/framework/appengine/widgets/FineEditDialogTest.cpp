// The fine-edit dialogs that parameter widgets and editable string viewers open: title, the one
// capture from opening to closing, Return, Escape and a focus loss closing it, following a
// reconnected opener, and the opener going away while the dialog is open or its destruction is
// posted.
#include "framework/appengine/widgets/CGUIInvisibleParamKnob.h"
#include "framework/appengine/widgets/CGUIStringViewer.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/gui/native/CNativeLoop.h"
#include "tests/support/datamodel/CCaptureLog.h"
#include "tests/support/datamodel/CRangedParam.h"
#include "tests/support/gui/CLightWidgetTestWindow.h"
#include <X11/keysym.h>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

using namespace Vesk;
using namespace Vesk::DataModel::GUIWidgets;
using GUI::Native::CNativeWindow;
using GUI::Native::ENativeEventType;

namespace {

// The cast is unchecked and the result is used at once, so the window has to be created when this
// is called.
CNativeWindow& NativeOf(GUI::CWindowBase& window)
{
    return *static_cast<CNativeWindow*>(window.GetNativeHandle());
}

// Nothing once the window is gone.
void SendKey(GUI::CWindowBase& window, uint32_t keysym, bool press)
{
    if (!window.IsCreated())
        return;
    GUI::Native::NativeEvent event;
    GUI::Native::TranslateKey(event, keysym, 0, press);
    (void)NativeOf(window).SendEvent(event);
}

// For printable ASCII characters the X11 keysym equals the character code, so no table is needed.
// The cast to unsigned char keeps a byte above 127 from turning into a huge number by sign
// extension.
void Type(GUI::CWindowBase& window, const char* text)
{
    for (const char* p = text; *p; ++p) {
        SendKey(window, static_cast<unsigned char>(*p), true);
        SendKey(window, static_cast<unsigned char>(*p), false);
    }
}

// What the window system does when another window takes the focus.
void TakeFocusAway(GUI::CWindowBase& window)
{
    // Two steps: the native window gives up its key status, then the listeners are told. The cast
    // reaches the base class through which the event can be fired from here.
    NativeOf(window).ResignKeyWindow();
    static_cast<Core::CEventProvider&>(window.GetFocusChangedEvent()).Notify();
}

void RunPosted()
{
    // Several rounds, because a posted call may post another one. The zero timeout keeps an empty
    // queue from blocking.
    for (int i = 0; i < 5; ++i)
        (void)GUI::Native::CNativeLoop::Main().RunOnce(std::chrono::milliseconds(0));
}

// A knob on "Gain" (0..1, shown as "Input Gain"), double-clicked to open its dialog.
class ParamFineEdit : public ::testing::Test {
protected:
    ParamFineEdit()
    {
        // The display name differs from the plain name, so the dialog title shows which of the two
        // was used.
        metadata.AddString("display_name", DataModel::Objects::CStringInfo("Display", nullptr, "Input Gain"));
        param.GetInfoRecord().SetName("Gain");
        param.GetInfoRecord().SetFactory(&metadata);
        knob->SetSize({40, 40});
        window.Add(*knob, {50, 100});
    }
    ~ParamFineEdit() override
    {
        // The log listens to the knob's control and has to go before the knob. The knob leaves the
        // window before it is deleted, and is skipped when the test has already deleted it.
        log.reset();
        if (knob) {
            window.Root().RemoveChild(knob.get());
            knob.reset();
        }
        param.GetInfoRecord().SetFactory(nullptr);
    }
    // Two clicks in the middle of the knob, with click counts 1 and 2. The first is an ordinary
    // click with its own capture. The result is null if no dialog was opened.
    CGUISysParamFineEditDialog* DoubleClick()
    {
        window.Click(70, 120, 0, 1);
        window.Click(70, 120, 0, 2);
        return knob->GetKnobMouseControl().GetFineEdit().GetDialog();
    }

    DataModel::Objects::CMTSharedMetadata metadata;
    TestSupport::CRangedParam param{0.0, 1.0, 0.5};
    TestSupport::CLightWidgetTestWindow window{200, 200};
    std::unique_ptr<CGUIInvisibleParamKnob> knob = std::make_unique<CGUIInvisibleParamKnob>(&param);
    // Optional, so that a test can detach the log before it deletes the knob.
    std::optional<TestSupport::CCaptureLog> log{std::in_place, knob->GetControl(), param};
};

} // namespace

TEST_F(ParamFineEdit, TypingAValueAndReturnSetsItInsideTheCaptureThatTheDialogHeld)
{
    CGUISysParamFineEditDialog* dialog = DoubleClick();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsCreated());
    EXPECT_STREQ(dialog->GetTitle(), "Input Gain");
    EXPECT_EQ(log->Take(), "B;E;B;") << "the first click, then the dialog's capture";
    EXPECT_EQ(dialog->GetSize().width, CFineEditDialogBase::kEditWidth);
    Type(*dialog, "0.75");
    EXPECT_DOUBLE_EQ(param.GetValue(), 0.5) << "a parameter takes the text when editing ends";
    SendKey(*dialog, XK_Return, true);
    // Return has already closed the window, so this release is dropped by SendKey. The dialog
    // object itself still exists and can be asked below.
    SendKey(*dialog, XK_Return, false);
    EXPECT_DOUBLE_EQ(param.GetValue(), 0.75);
    EXPECT_FALSE(dialog->IsCreated());
    // V comes before E, so the value is written while the capture opened with the dialog is still
    // held.
    EXPECT_EQ(log->Take(), "V;E;");
}

TEST_F(ParamFineEdit, EscapeAndAFocusLossCloseTheDialogAndEndItsCapture)
{
    CGUISysParamFineEditDialog* dialog = DoubleClick();
    ASSERT_NE(dialog, nullptr);
    (void)log->Take();
    SendKey(*dialog, XK_Escape, true);
    SendKey(*dialog, XK_Escape, false);
    RunPosted();
    EXPECT_FALSE(dialog->IsCreated());
    // No V: Escape drops the edit and just ends the capture.
    EXPECT_EQ(log->Take(), "E;");
    EXPECT_DOUBLE_EQ(param.GetValue(), 0.5);

    dialog = DoubleClick();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->IsCreated());
    (void)log->Take();
    // Unlike Return, a focus loss leaves the window standing until the loop runs, so the checks
    // before and after RunPosted differ.
    TakeFocusAway(*dialog);
    EXPECT_TRUE(dialog->IsCreated()) << "the destruction is posted";
    RunPosted();
    EXPECT_FALSE(dialog->IsCreated());
    EXPECT_EQ(log->Take(), "E;");
}

TEST_F(ParamFineEdit, TheEditBoxFollowsAReconnectedOpenerAndASecondDoubleClickReplacesTheDialog)
{
    CGUISysParamFineEditDialog* first = DoubleClick();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetParamEditBox().GetTextControl().GetWritableParam(), &param);
    TestSupport::CRangedParam other(0.0, 10.0, 3.0);
    knob->GetControl().Connect(&other);
    EXPECT_EQ(first->GetParamEditBox().GetTextControl().GetWritableParam(), &other);
    // The other parameter is a local that dies before the knob, so the knob goes back to the
    // fixture's parameter, with the dialog still open.
    knob->GetControl().Connect(&param);
    // From here on the first pointer is not used any more, since its dialog may have been
    // replaced.
    CGUISysParamFineEditDialog* second = DoubleClick();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->IsCreated());
    EXPECT_EQ(knob->GetKnobMouseControl().GetFineEdit().GetDialog(), second);
}

// Deleting the opener deletes the dialog; a destruction posted before must then do nothing.
TEST_F(ParamFineEdit, DeletingTheOpenerWithTheDialogOpenOrItsDestructionPostedIsClean)
{
    CGUISysParamFineEditDialog* dialog = DoubleClick();
    ASSERT_NE(dialog, nullptr);
    (void)log->Take();
    // Leaves a destruction in the queue, with the capture still open, when the knob is deleted
    // below.
    TakeFocusAway(*dialog);
    EXPECT_TRUE(knob->GetControl().IsCapturing());
    log.reset();
    window.Root().RemoveChild(knob.get());
    knob.reset();
    // Runs the queued destruction after its dialog is gone. The deletion itself has to end the
    // capture, or the parameter would stay captured with nobody left to release it.
    RunPosted();
    EXPECT_FALSE(param.IsCapturing());
}

TEST_F(ParamFineEdit, WithoutAWindowToOpenUnderNoCaptureIsLeftOpen)
{
    CGUIInvisibleParamKnob loose(&param);
    // The knob is in no window, so the dialog cannot be created, and a capture begun for it has to
    // be closed again.
    loose.GetKnobMouseControl().GetFineEdit().Open({0, 0});
    EXPECT_FALSE(loose.GetKnobMouseControl().GetFineEdit().IsOpen());
    EXPECT_FALSE(loose.GetControl().IsCapturing());
    EXPECT_FALSE(param.IsCapturing());
}

TEST_F(ParamFineEdit, TheEKeyOpensTheDialogAndItsReleaseLeavesTheCaptureToIt)
{
    knob->SetFocus(true);
    window.Stroke(XK_e);
    // The keyboard control has a fine edit of its own, separate from the mouse control's.
    CGUISysParamFineEditDialog* dialog = knob->GetKnobKeyboardControl().GetFineEdit().GetDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsCreated());
    // Stroke sends press and release. The release would normally end a key's capture, but here the
    // dialog has taken it over.
    EXPECT_TRUE(knob->GetControl().IsCapturing());
    // Switched off while the dialog is open: Escape still has to close it and end the capture.
    // RunPosted is not called, so the capture has to end with the key press itself.
    knob->SetFineEditEnabled(false);
    SendKey(*dialog, XK_Escape, true);
    EXPECT_FALSE(knob->GetControl().IsCapturing());
}

TEST(StringFineEdit, AClickOpensTheDialogThatWritesEveryKeystrokeAndARightPressResets)
{
    DataModel::Objects::CCaptureString text;
    text.GetInfoRecord().SetName("Nickname");
    text.GetInfoRecord().SetDefault("Bus 1");
    text.SetValue("Drums");
    TestSupport::CLightWidgetTestWindow window(200, 100);
    CGUIStringEditableViewer viewer(&text, true, false);
    viewer.SetSize({80, 20});
    window.Add(viewer, {10, 10});
    TestSupport::CCaptureLog textLog(text, text);

    window.Click(20, 15);
    CGUISysStringFineEditDialog* first = viewer.GetDialog();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetTitle(), "Nickname");
    Type(*first, "Xy");
    // Only the end is compared, so the check holds whether typing replaces the old text or adds to
    // it.
    EXPECT_EQ(std::string(text.GetValue()).substr(std::string(text.GetValue()).size() - 2), "Xy");
    // A second click while the dialog is open has to leave an open dialog behind, whether it is
    // the same one or a new one.
    window.Click(30, 15);
    EXPECT_NE(viewer.GetDialog(), nullptr);
    EXPECT_TRUE(viewer.GetDialog()->IsCreated());
    const std::string typed = textLog.Take();
    EXPECT_EQ(typed.substr(0, 2), "B;");
    // Right after B come two changes, one for each typed letter, with no E between them: the text
    // is written while typing, inside one capture.
    EXPECT_EQ(typed.find("V;V;"), 2u) << typed;

    (void)window.Mouse(ENativeEventType::RightMouseDown, 20, 15);
    // The default is back on the press already, before the button is released.
    EXPECT_STREQ(text.GetValue(), "Bus 1");
    (void)window.Mouse(ENativeEventType::RightMouseUp, 20, 15);
    window.Root().RemoveChild(&viewer);
}

TEST(StringFineEdit, ARightPressOnAnUnconnectedViewerDoesNothing)
{
    TestSupport::CLightWidgetTestWindow window(200, 100);
    CGUIStringEditableViewer viewer(nullptr, true, false);
    viewer.SetSize({80, 20});
    window.Add(viewer, {10, 10});
    (void)window.Mouse(ENativeEventType::RightMouseDown, 20, 15);
    EXPECT_FALSE(viewer.GetControl().IsCapturing());
    window.Root().RemoveChild(&viewer);
}
