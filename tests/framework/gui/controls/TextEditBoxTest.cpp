// The text edit box against its text value: how captures frame an edit and how many times the
// value is set, with change-on-type on and off; no echo of the box's own edits; Return fires on
// release only; the key equivalents; what the field keeps while typing.
#include "framework/core/system/CClipboard.h"
#include "framework/datamodel/CCaptureText.h"
#include "framework/gui/controls/CTextEditBoxBase.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/gui/CControlTestWindow.h"
#include "tests/support/gui/CFilledWidget.h"
#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace Vesk;
using namespace Vesk::GUI;
using namespace Vesk::GUI::Widgets;

namespace {

// Drives a one-line edit box with simulated keys, clicks and focus changes and checks what reaches
// the text value bound to it. CLoggedText listens to that value and appends captures and changes
// to a string, so a test can compare the order and the number of calls in one go. The fixture
// builds value, window, parent and box, but the box gets its field only when a test calls Create,
// which lets a test act on either side of that step. The last test needs no window and works on
// the field editor alone.
constexpr uint32_t kShiftState = 0x01;
constexpr uint32_t kCommandState = 0x04; // Control

// A text value whose captures and changes are written into a log: "B;", "E;", "V(text);".
class CLoggedText {
public:
    // The log is kept by reference, so the string must outlive this object. The start text goes in
    // through the value's constructor, before the listeners are added, and so leaves no entry.
    explicit CLoggedText(std::string& log, const char* text = "") : value(text), m_log(log)
    {
        value.GetBeginCaptureEventProvider().AddListenerRef(m_begin);
        value.GetEndCaptureEventProvider().AddListenerRef(m_end);
        value.GetValueChangedEventProvider().AddListenerRef(m_changed);
    }
    // The commands are declared after the value and therefore destroyed before it; they are taken
    // off here while both sides still exist.
    ~CLoggedText()
    {
        value.GetBeginCaptureEventProvider().RemoveListenerRef(m_begin);
        value.GetEndCaptureEventProvider().RemoveListenerRef(m_end);
        value.GetValueChangedEventProvider().RemoveListenerRef(m_changed);
    }
    DataModel::CCaptureText value;

private:
    std::string& m_log;
    TestSupport::CFunctionCommand m_begin{[this] { m_log += "B;"; }};
    TestSupport::CFunctionCommand m_end{[this] { m_log += "E;"; }};
    // Reads the text when the listener runs, so the entry shows what the value held at that
    // moment.
    TestSupport::CFunctionCommand m_changed{[this] { m_log += std::string("V(") + value.GetValue() + ");"; }};
};

// A key window with an edit box at {10, 10} inside a plain parent widget.
class TextEditBox : public ::testing::Test {
protected:
    TextEditBox()
    {
        m_parent.SetSize({200, 100});
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(m_parent.CreateIn(m_window.Content()));
        m_box.SetPosition({10, 10});
    }
    // Kept out of the constructor so that a test can set the value or the box before the field
    // exists.
    void Create() { ASSERT_TRUE(m_box.CreateInWidget(&m_parent)); }

    // Declaration order matters: the log comes before the object that refers to it, and the box
    // comes last so that it goes before its parent, the window and its value.
    std::string log;
    CLoggedText m_text{log};
    TestSupport::CControlTestWindow m_window{200, 100};
    TestSupport::CFilledWidget m_parent;
    CTextEditBoxBase m_box{m_text.value};
};

} // namespace

TEST_F(TextEditBox, EachEditIsOneCaptureAndChangeOnTypeDecidesHowOftenTheValueIsSet)
{
    struct Case {
        bool changeOnType;
        const char* typed;
        const char* expected;
    };
    // With change on type, "xyz" sets the value after each letter and once more when the edit
    // ends, hence V(xyz) twice; without it only the end sets it. With nothing typed, focus alone
    // opens a capture and its loss closes it, without any change.
    const Case cases[] = {
        {true, "xyz", "B;V(x);V(xy);V(xyz);V(xyz);E;"},
        {false, "xyz", "B;V(xyz);E;"},
        {true, "", "B;E;"},
        {false, "", "B;E;"},
    };
    Create();
    for (const Case& c : cases) {
        // The reset comes before the log is cleared, so an entry it causes does not count towards
        // the case.
        m_text.value.SetValue("");
        log.clear();
        m_box.SetChangeOnType(c.changeOnType);
        m_box.SetFocus(true);
        m_window.Type(c.typed);
        // The edit ends with the focus, so the log is complete only after this line.
        m_box.SetFocus(false);
        EXPECT_EQ(log, c.expected) << "change on type " << c.changeOnType << ", typed '" << c.typed << "'";
        EXPECT_FALSE(m_text.value.IsCapturing());
        EXPECT_STREQ(m_text.value.GetValue(), c.typed);
    }
}

TEST_F(TextEditBox, TheFieldFollowsOtherChangesButNeverItsOwnEdits)
{
    m_text.value.SetValue("before");
    Create();
    EXPECT_EQ(m_box.GetFieldText(), "before");
    m_box.SetFocus(true);
    // Focus has selected the whole text; End drops that selection, so the letters are appended and
    // do not replace "before".
    m_window.Stroke(XK_End);
    m_window.Type("ab");
    m_window.Stroke(XK_Left);
    m_window.Type("X");
    // Had the value's change come back into the field, the caret would have jumped to the end.
    EXPECT_EQ(m_box.GetFieldText(), "beforeaXb");
    // Six letters plus "ab" put the caret at 8, Left at 7 and the X at 8 again, while the end of
    // the text is 9.
    EXPECT_EQ(m_box.GetFieldEditor().GetCaret(), 8u);
    EXPECT_STREQ(m_text.value.GetValue(), "beforeaXb");

    m_text.value.SetValue("beforeaXb"); // the same text from elsewhere leaves the field alone
    EXPECT_EQ(m_box.GetFieldEditor().GetCaret(), 8u);
    m_text.value.SetValue("automation");
    EXPECT_EQ(m_box.GetFieldText(), "automation");
    // Taking off the last letter shows that the new text from outside left the caret at its end.
    m_window.Stroke(XK_BackSpace);
    EXPECT_STREQ(m_text.value.GetValue(), "automatio");
}

TEST_F(TextEditBox, ReturnEndsTheEditOnPressAndFiresOnReleaseOnly)
{
    Create();
    int returns = 0;
    TestSupport::CFunctionCommand listener([&] { ++returns; });
    m_box.GetReturnEvent().AddListenerRef(listener);
    // With change on type off, V(q) can come only from the end of the edit, so the log below shows
    // that the press ended it.
    m_box.SetChangeOnType(false);
    m_box.SetFocus(true);
    m_window.Type("q");
    (void)m_window.Key(XK_Return, true);
    EXPECT_EQ(returns, 0);
    EXPECT_EQ(log, "B;V(q);E;");
    (void)m_window.Key(XK_Return, false);
    EXPECT_EQ(returns, 1);
    m_window.Stroke(XK_KP_Enter);
    EXPECT_EQ(returns, 2);
    log.clear();
    m_window.Type("r"); // the first key after Return starts a new edit over the selected text
    m_box.SetFocus(false);
    EXPECT_EQ(log, "B;V(r);E;");
    // The listener is a local and dies with this function, while the box belongs to the fixture
    // and lives on.
    m_box.GetReturnEvent().RemoveListenerRef(listener);
}

TEST_F(TextEditBox, CommandKeysCutCopyPasteAndSelectAllOnlyWithCommandAlone)
{
    m_text.value.SetValue("copy me");
    Create();
    m_box.SetFocus(true); // the focus selects the whole text
    (void)System::SetText("untouched");
    EXPECT_FALSE(m_window.Key('c', true, kCommandState | kShiftState)) << "passed on, not taken";
    EXPECT_FALSE(m_window.Key('q', true, kCommandState)) << "other shortcuts belong to menus and windows";
    char* text = nullptr;
    ASSERT_TRUE(System::GetText(&text));
    EXPECT_STREQ(text, "untouched");
    // The clipboard text arrives as an array the caller must free with delete[]; the pointer is
    // then used again for the next read.
    delete[] text;

    m_window.Stroke('c', kCommandState);
    ASSERT_TRUE(System::GetText(&text));
    EXPECT_STREQ(text, "copy me");
    delete[] text;

    m_window.Stroke('x', kCommandState);
    EXPECT_EQ(m_box.GetFieldText(), "");
    // The first paste fills the empty field and leaves the caret behind the text without a
    // selection, so the second one appends.
    m_window.Stroke('v', kCommandState);
    m_window.Stroke('v', kCommandState);
    EXPECT_EQ(m_box.GetFieldText(), "copy mecopy me");
    m_window.Stroke('a', kCommandState);
    m_window.Type("z");
    EXPECT_STREQ(m_text.value.GetValue(), "z");

    (void)System::SetText("first line\nsecond line");
    m_window.Stroke('v', kCommandState);
    EXPECT_EQ(m_box.GetFieldText(), "zfirst line") << "a one-line field takes the first line";
}

TEST_F(TextEditBox, SettersStoreUntilTheViewExists)
{
    EXPECT_EQ(m_box.GetSize().width, 75);
    EXPECT_EQ(m_box.GetSize().height, 23);
    EXPECT_FALSE(m_box.AllowsFocusLoss());
    EXPECT_EQ(m_box.GetFont(), nullptr);
    m_box.SetBackgroundColor({10, 20, 30});
    m_text.value.SetValue("later");
    EXPECT_EQ(m_box.GetFieldText(), "") << "no field before creation";
    Create();
    EXPECT_EQ(m_box.GetFieldText(), "later");
    EXPECT_EQ(m_box.GetBackgroundColor().b, 30);
    ASSERT_NE(m_box.GetFont(), nullptr) << "the field's font is described";
}

TEST_F(TextEditBox, APressFocusesTheBoxAndPutsTheCaretNearIt)
{
    m_text.value.SetValue("abc");
    Create();
    m_window.Click(10 + 1, 15);
    EXPECT_TRUE(m_box.HasFocus());
    EXPECT_FALSE(m_box.GetFieldEditor().HasSelection());
    EXPECT_EQ(m_box.GetFieldEditor().GetCaret(), 0u);
    // The box starts at 10 and is 75 wide by default, so 80 is still inside it but to the right of
    // the three letters.
    m_window.Click(10 + 70, 15); // beyond the text
    EXPECT_EQ(m_box.GetFieldEditor().GetCaret(), 3u);
    m_window.Type("d");
    EXPECT_STREQ(m_text.value.GetValue(), "abcd");
}

TEST(TextFieldEditor, EditsKeepCharacterBoundariesAndTheCap)
{
    CTextFieldEditor field;
    // SetText leaves the caret at the end: the first move passes z, the second selects the whole
    // two-byte letter.
    field.SetText("a\xC3\xA9z"); // a, e acute, z
    field.MoveLeft(false);
    field.MoveLeft(true);
    EXPECT_EQ(field.GetSelectedText(), "\xC3\xA9");
    EXPECT_TRUE(field.DeleteBackward());
    EXPECT_EQ(field.GetText(), "az");
    EXPECT_TRUE(field.DeleteBackward());
    EXPECT_FALSE(field.DeleteBackward());
    EXPECT_EQ(field.GetText(), "z");

    // One byte is left free: the two-byte letter is refused, while of "yz" the y goes in and the z
    // is dropped, which still counts as a change.
    std::string huge(CTextFieldEditor::kMaxBytes - 1, 'x');
    field.SetText(huge);
    EXPECT_FALSE(field.Insert("\xC3\xA9")) << "a character that does not fit is left out whole";
    EXPECT_TRUE(field.Insert("yz"));
    EXPECT_EQ(field.GetText().size(), CTextFieldEditor::kMaxBytes);
    EXPECT_EQ(field.GetText().back(), 'y');
}
