// Push buttons, check boxes and drop-down lists: what they store before their view exists and
// apply at creation, how clicks, keys and choices reach handlers and listeners, and the window's
// default button.
#include "framework/datamodel/CCaptureText.h"
#include "framework/graphics/CFont.h"
#include "framework/graphics/Fonts.h"
#include "framework/gui/controls/CButton.h"
#include "framework/gui/controls/CCheckBoxBase.h"
#include "framework/gui/controls/CDropDownList.h"
#include "framework/gui/controls/CTextEditBoxBase.h"
#include "framework/gui/controls/ControlPainting.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/gui/CControlTestWindow.h"
#include "tests/support/gui/CFilledWidget.h"
#include "tests/support/gui/WindowPixels.h"
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <string>

using namespace Vesk;
using namespace Vesk::GUI;
using namespace Vesk::GUI::Widgets;
using Native::ENativeEventType;

namespace {

// Drives the controls through clicks, keys and menu choices in a test window and compares the
// result with one shared log string. The logging subclasses append an entry from their own hooks,
// and Logger supplies commands that append from an event's listener list, so a single comparison
// checks both what ran and in which order. The fixture owns the log, the window and the commands,
// while each test keeps its controls as locals, which therefore go before what they refer to. Most
// tests first probe a control without a view, then create it in the parent widget and send it
// input.
class CLoggingButton : public CButton {
public:
    explicit CLoggingButton(std::string& log) : m_log(log) {}
    void OnClicked() override { m_log += "clicked;"; }

private:
    std::string& m_log;
};

class CLoggingCheckBox : public CCheckBoxBase, IButtonEventsHandler {
public:
    CLoggingCheckBox(std::string& log, bool push) : CCheckBoxBase(push), m_log(log) {}
    // Destroys the view while this class is still whole. In the base destructor a virtual call
    // would no longer reach the overrides here, and m_log would already be out of use.
    ~CLoggingCheckBox() override { Destroy(); }
    // The handler interface is a private base, so the conversion from this works inside the class
    // but not for outside callers. The pointer is the control itself and hands over no ownership.
    IButtonEventsHandler* GetEventsHandler() override { return this; }

private:
    // Reads the state at the moment of the call, so the entry tells whether the toggle came before
    // or after the hook.
    void OnClick() override { m_log += IsChecked() ? "onclick(on);" : "onclick(off);"; }
    std::string& m_log;
};

class CLoggingDropDown : public CDropDownListWidgetBase, IDropDownListEventsHandler {
public:
    explicit CLoggingDropDown(std::string& log) : m_log(log) {}
    ~CLoggingDropDown() override { Destroy(); }
    IDropDownListEventsHandler* GetEventsHandler() override { return this; }

private:
    void OnBeginChange() override { m_log += "begin;"; }
    void OnSelectionChanged(int index) override
    {
        // Logs the index passed in next to the one the list reports, so "changed(1,1)" proves the
        // selection was already updated when the handler ran.
        m_log += "changed(" + std::to_string(index) + "," + std::to_string(GetSelectedIndex()) + ");";
    }
    void OnEndChange() override { m_log += "end;"; }
    std::string& m_log;
};

// A 300 x 200 key window with one plain widget filling it, the parent of the controls.
class NativeControls : public ::testing::Test {
protected:
    NativeControls()
    {
        m_parent.SetSize({300, 200});
        // EXPECT rather than ASSERT, because the ASSERT macros return from the function and cannot
        // be used in a constructor.
        EXPECT_TRUE(m_parent.CreateIn(m_window.Content()));
    }
    Core::ICommand& Logger(const char* text)
    {
        // The lambda keeps the pointer and not a copy of the text, so callers must pass a string
        // that outlives the command, such as a literal. The returned reference survives later
        // calls: growing the vector moves the unique_ptr, not the command it owns.
        m_commands.push_back(std::make_unique<TestSupport::CFunctionCommand>([this, text] { log += text; }));
        return *m_commands.back();
    }
    // Declared first and so destroyed last, after the commands that write to it.
    std::string log;
    TestSupport::CControlTestWindow m_window{300, 200};
    TestSupport::CFilledWidget m_parent;
    std::vector<std::unique_ptr<Core::ICommand>> m_commands;
};

// A font the given whole number of points larger than the default font.
std::unique_ptr<Graphics::IFont> FontAwayFromDefault(int points)
{
    // Measured from the default font instead of a fixed size, so the tests hold whatever that size
    // is.
    const double size = Graphics::GetDefaultFont().GetSizeIn(nullptr) + points;
    return std::make_unique<Graphics::CFont>(Graphics::CNativeFont::Create("sans-serif", size, 0));
}

} // namespace

TEST_F(NativeControls, AButtonClickRunsTheHookThenTheEventAndOnlyReleasesInsideClick)
{
    CLoggingButton button(log);
    button.GetClickEvent().AddListenerRef(Logger("event;"));
    button.Click();
    EXPECT_EQ(log, "") << "a programmatic click needs the view";
    button.SetPosition({10, 10});
    ASSERT_TRUE(button.CreateInWidget(&m_parent));
    EXPECT_EQ(button.GetSize().width, 80);
    EXPECT_EQ(button.GetSize().height, 25);

    // At (10, 10) with its default 80 x 25 the button covers x 10 to 90 and y 10 to 35: (20, 20)
    // hits it and (200, 150) misses.
    m_window.Click(20, 20);
    EXPECT_EQ(log, "clicked;event;");
    log.clear();
    (void)m_window.Mouse(ENativeEventType::LeftMouseDown, 20, 20);
    (void)m_window.Mouse(ENativeEventType::LeftMouseDragged, 200, 150, 0);
    (void)m_window.Mouse(ENativeEventType::LeftMouseUp, 200, 150);
    EXPECT_EQ(log, "") << "a release outside the button is no click";
    button.Click();
    // The key goes to the focused control, so the focus must be set before the stroke.
    button.SetFocus(true);
    m_window.Stroke(XK_space);
    EXPECT_EQ(log, "clicked;event;clicked;event;");
    log.clear();
    button.Enable(false);
    m_window.Click(20, 20);
    EXPECT_EQ(log, "");
    button.GetClickEvent().RemoveListenerRef(*m_commands[0]);
}

// Return presses the window's default button when nothing before took the key; a disabled or
// hidden default button is not pressed.
TEST_F(NativeControls, ReturnPressesTheDefaultButton)
{
    CLoggingButton button(log);
    ASSERT_TRUE(button.CreateInWidget(&m_parent));
    m_window.Stroke(XK_Return);
    EXPECT_EQ(log, "") << "not the default yet";
    button.SetDefault(true);
    m_window.Stroke(XK_Return);
    m_window.Stroke(XK_KP_Enter);
    EXPECT_EQ(log, "clicked;clicked;");
    log.clear();
    button.Enable(false);
    m_window.Stroke(XK_Return);
    // Enabled again before it is hidden, so that the next Return tests hiding alone.
    button.Enable(true);
    button.Show(false);
    m_window.Stroke(XK_Return);
    EXPECT_EQ(log, "");
}

// Tab and Shift+Tab move the focus along the shown, enabled controls in order, wrapping round;
// Return in a single-line edit box ends the edit and presses the default button.
TEST_F(NativeControls, TabMovesTheFocusAndReturnInAnEditBoxPressesTheDefaultButton)
{
    DataModel::CCaptureText text{""};
    CTextEditBoxBase edit{text};
    CLoggingButton ok(log);
    CButton hidden;
    CButton disabled;
    CLoggingCheckBox check(log, false);
    CDropDownList list;
    int y = 5;
    // The controls are created in this sequence, and the Tab order expected below follows it. With
    // steps of 30 from 5 the last one starts at y 155, still inside the 200-high window.
    for (CWidget* control : std::initializer_list<CWidget*>{&edit, &ok, &hidden, &disabled, &check, &list}) {
        (void)control->SetPosition({10, y});
        y += 30;
        ASSERT_TRUE(control->CreateInWidget(&m_parent));
    }
    hidden.Show(false);
    disabled.Enable(false);
    ok.SetDefault(true);

    m_window.Click(15, 10);
    ASSERT_TRUE(edit.HasFocus());
    // Starts with the control after the edit box, which has the focus. The fourth Tab wraps from
    // the list to the edit box, and the fifth repeats the first step.
    const std::vector<CWidget*> order{&ok, &check, &list, &edit, &ok};
    for (size_t step = 0; step < order.size(); ++step) {
        m_window.Stroke(XK_Tab);
        EXPECT_TRUE(order[step]->HasFocus()) << "Tab " << step + 1;
    }
    // The fifth Tab left the focus on ok, so one step back is the edit box and the next one wraps
    // to the list.
    m_window.Stroke(XK_ISO_Left_Tab, 0x01);
    EXPECT_TRUE(edit.HasFocus()) << "Shift+Tab goes back";
    m_window.Stroke(XK_ISO_Left_Tab, 0x01);
    EXPECT_TRUE(list.HasFocus()) << "and wraps round";

    m_window.Click(15, 10);
    m_window.Type("gain");
    m_window.Stroke(XK_Return);
    EXPECT_STREQ(text.GetValue(), "gain");
    EXPECT_EQ(log, "clicked;");
    edit.Destroy();
}

TEST_F(NativeControls, AButtonStoresCaptionFontAndDefaultUntilItsViewExists)
{
    CButton near;
    CButton far;
    near.SetText("OK");
    auto nearFont = FontAwayFromDefault(1);
    auto farFont = FontAwayFromDefault(2);
    near.SetFont(*nearFont);
    far.SetFont(*farFont);
    near.SetDefault(true);
    EXPECT_EQ(m_window.Window().GetDefaultButtonCell(), nullptr);
    // The bezel style is still 0 although a font is set; it is chosen when the view is created.
    EXPECT_EQ(near.GetBezelStyle(), 0);
    ASSERT_TRUE(near.CreateInWidget(&m_parent));
    ASSERT_TRUE(far.CreateInWidget(&m_parent));
    EXPECT_STREQ(near.GetText(), "OK");
    EXPECT_EQ(near.GetBezelStyle(), 1) << "one point away keeps the rounded bezel";
    EXPECT_EQ(far.GetBezelStyle(), 2);
    // Creating near applied its stored wish, and creating far afterwards did not displace it.
    EXPECT_EQ(m_window.Window().GetDefaultButtonCell(), near.GetNativeHandle());

    far.SetDefault(false);
    EXPECT_EQ(m_window.Window().GetDefaultButtonCell(), near.GetNativeHandle()) << "not far's to give up";
    far.SetDefault(true);
    EXPECT_EQ(m_window.Window().GetDefaultButtonCell(), far.GetNativeHandle());
    EXPECT_TRUE(near.IsDefault()) << "the flag is the button's own wish";
    // Near still has its flag set here, yet it does not take over when far goes: the window is
    // left with no default button.
    far.Destroy();
    EXPECT_EQ(m_window.Window().GetDefaultButtonCell(), nullptr) << "a destroyed button leaves no stale default";

    CButton plain;
    EXPECT_NE(plain.GetFont(), nullptr);
    EXPECT_DOUBLE_EQ(plain.GetFont()->GetSizeIn(nullptr), Graphics::GetDefaultFont().GetSizeIn(nullptr));
}

TEST_F(NativeControls, ACheckBoxTogglesBeforeItsHandlerAndListenersHear)
{
    struct Case {
        bool push;
        Core::C2DSize size;
    };
    for (const Case& c : {Case{false, {18, 18}}, Case{true, {80, 25}}}) {
        log.clear();
        CLoggingCheckBox box(log, c.push);
        EXPECT_EQ(box.GetSize().width, c.size.width);
        EXPECT_EQ(box.GetSize().height, c.size.height);
        box.SetChecked(true);
        EXPECT_FALSE(box.IsChecked()) << "the state lives in the view";
        box.SetPosition({100, 100});
        ASSERT_TRUE(box.CreateInWidget(&m_parent));
        box.GetClickEvent().AddListenerRef(Logger("event;"));
        // Five points in from the corner lies inside even the 18 x 18 box. The first click logs
        // "on", which shows that the SetChecked made before creation was dropped and not kept for
        // later.
        m_window.Click(105, 105);
        m_window.Click(105, 105);
        EXPECT_EQ(log, "onclick(on);event;onclick(off);event;");
        log.clear();
        box.SetChecked(true);
        EXPECT_TRUE(box.IsChecked());
        EXPECT_EQ(log, "") << "SetChecked notifies nobody";
        box.SetFocus(true);
        // SetChecked left the box on, so this toggle must log "off".
        m_window.Stroke(XK_space);
        EXPECT_EQ(log, "onclick(off);event;");
        // Logger adds a command in each pass, so the one registered in this pass is the last, not
        // the first.
        box.GetClickEvent().RemoveListenerRef(*m_commands.back());
    }
}

TEST_F(NativeControls, ADropDownListNotifiesOnlyTheUsersChoice)
{
    CLoggingDropDown list(log);
    EXPECT_EQ(list.AddItem("lost"), -1);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetSelectedIndex(), -1) << "no view, nothing selected";
    ASSERT_TRUE(list.CreateInWidget(&m_parent));
    EXPECT_EQ(list.GetSelectedIndex(), -1);
    // Index 0 shows that "lost" was not stored for the view to pick up.
    EXPECT_EQ(list.AddItem("one"), 0);
    EXPECT_EQ(list.AddItem("two"), 1);
    EXPECT_EQ(list.AddItem("three"), 2);
    list.SelectItem(2);
    EXPECT_EQ(list.GetSelectedIndex(), 2);
    EXPECT_EQ(log, "");

    // Stands for the user's pick. It moves the selection from 2 to 1 and notifies, while
    // SelectItem above changed it silently.
    ASSERT_TRUE(list.GetNativeMenu()->ChooseItem(1));
    EXPECT_EQ(log, "begin;changed(1,1);end;");
    list.RemoveAllItems();
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetSelectedIndex(), -1);
    list.Destroy();
    EXPECT_EQ(list.GetSelectedIndex(), -1);
    EXPECT_EQ(list.AddItem("after"), -1);
}

TEST_F(NativeControls, ThePlainDropDownListFiresItsSelectionEventAndMovesItsArrowForABigFont)
{
    CDropDownList list;
    auto font = FontAwayFromDefault(2);
    list.SetFont(*font);
    ASSERT_TRUE(list.CreateInWidget(&m_parent));
    EXPECT_EQ(list.GetBezelStyle(), 2);
    EXPECT_TRUE(list.IsArrowAtBottom());
    (void)list.AddItem("a");
    (void)list.AddItem("b");
    // Differs from -1, which the list reports when nothing is selected, so a listener that never
    // ran can be told from one that heard no selection.
    int heard = -2;
    TestSupport::CFunctionCommand listener([&] { heard = list.GetSelectedIndex(); });
    list.GetSelectionChangedEvent().AddListenerRef(listener);
    ASSERT_TRUE(list.GetNativeMenu()->ChooseItem(1));
    EXPECT_EQ(heard, 1);
    // The listener is declared after the list and is destroyed before it, so it is taken out of
    // the event while both exist.
    list.GetSelectionChangedEvent().RemoveListenerRef(listener);
}

// After Tab the control that has the keyboard shows it: its focus ring is drawn at once, and it
// goes with the focus.
TEST_F(NativeControls, TheControlTabMovesTheFocusToShowsItsFocusRing)
{
    CButton first;
    CButton second;
    CLoggingCheckBox check(log, false);
    CDropDownList list;
    int y = 5;
    for (CWidget* control : std::initializer_list<CWidget*>{&first, &second, &check, &list}) {
        (void)control->SetPosition({10, y});
        // One height for all, also for the check box, so the same rows can be sampled on each.
        // Steps of 34 leave 10 free points between neighbours, which keeps one control's ring out
        // of another's rows.
        control->SetSize({120, 24});
        y += 34;
        ASSERT_TRUE(control->CreateInWidget(&m_parent));
    }
    // A pixel of the ring near the control's left side, in the rows of its middle.
    auto ringShown = [&](CWidget& control) {
        (void)m_window.Window().DisplayIfNeeded();
        Graphics::CBitmapContext* backing = m_window.Window().GetBacking();
        if (backing == nullptr)
            return false;
        const Core::C2DPoint at = control.GetPosition();
        // Scans from the left edge to one column past the ring's inset, over the middle 12 of the
        // 24 rows, clear of the corners.
        for (int x = at.x; x <= at.x + 1 + static_cast<int>(kFocusRingInset); ++x)
            for (int row = at.y + 6; row < at.y + 18; ++row) {
                const uint32_t pixel = TestSupport::GetBackingPixel(*backing, x, row);
                // Signed on purpose: with unsigned values a pixel with more red than blue would
                // wrap to a huge difference and count as blue. Grey has about equal parts and
                // gives a difference near 0.
                const int red = static_cast<int>((pixel >> 16) & 0xFF);
                const int blue = static_cast<int>(pixel & 0xFF);
                if (blue - red > 50) // the ring's blue, on the control's grey
                    return true;
            }
        return false;
    };
    first.SetFocus(true);
    ASSERT_TRUE(first.HasFocus());
    const std::vector<CWidget*> order{&second, &check, &list};
    // Trails the loop by one control, so each Tab checks both the ring that appears and the one
    // that must be gone.
    CWidget* before = &first;
    for (CWidget* control : order) {
        m_window.Stroke(XK_Tab);
        ASSERT_TRUE(control->HasFocus());
        EXPECT_TRUE(ringShown(*control)) << "the control with the keyboard shows it";
        EXPECT_FALSE(ringShown(*before)) << "the ring went with the focus";
        before = control;
    }
}
