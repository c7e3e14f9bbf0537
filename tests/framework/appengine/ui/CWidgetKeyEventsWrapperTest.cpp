/*
 * Checks which key events a CWidgetKeyEventsWrapper lets through and which notifications it sends
 * for them. Made-up CKey events are sent straight to the widget's keyboard target, where the
 * wrapper listens for either presses or releases. Its key filter decides first; an accepted key
 * then updates the stored key code and characters and fires the events, which the fixture records
 * as letters in a log. The filter is also tested alone, against a fixed table of keys.
 */
#include "framework/appengine/ui/CWidgetKeyEventsWrapper.h"
#include "framework/gui/events/VirtualKeys.h"
#include "framework/gui/native/CDummyEvent.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/gui/CTestLightWidget.h"

#include <gtest/gtest.h>
#include <string>

using namespace Vesk;
using AppEngine::CWidgetKeyEventsWrapper;
namespace Keys = GUI::Keys;

namespace {

// A key event as the native layer reports it: a virtual key, for a character key the character
// code (modifiers applied) and the text.
class CKey : public GUI::IKeyEvent {
public:
    CKey(int virtualKey, const char* text = "") : m_virtualKey(virtualKey), m_text(text) {}
    static CKey Character(const char* text) { return CKey(Keys::kCharacter, text); }

    GUI::INativeEvent& GetNativeEvent() const override { return m_native; }
    int GetVirtualKey() const override { return m_virtualKey; }
    int GetCharCode() const override
    {
        // Only a character key with a single byte of text up to 126 has a code. "a" gives 97,
        // while Enter gives -1, and so does "é", which takes two bytes in UTF-8.
        return m_virtualKey == Keys::kCharacter && m_text.size() == 1 && m_text[0] <= 126 ? m_text[0] : -1;
    }
    const char* GetText() const override { return m_text.c_str(); }
    // No modifier is ever reported as held, so Shift shows only in the text: "A" instead of "a".
    bool IsModifierDown(int) const override { return false; }
    int GetRepeatCount() const override { return 1; }

private:
    int m_virtualKey;
    std::string m_text;
    // Mutable because the const getter has to return a non-const reference to it.
    mutable GUI::Private::CDummyEvent m_native;
};

// Which of the keys the filter text lets through, as their names.
std::string Accepted(const char* handledKeys)
{
    const CKey keys[] = {CKey::Character("a"), CKey::Character("A"), CKey::Character(";"), CKey(Keys::kEnter),
                         CKey(Keys::kEsc),     CKey(Keys::kShift),   CKey(Keys::kCtrl),    CKey(Keys::kF20),
                         CKey(Keys::kUnknown), CKey::Character("é")};
    // Must stay in the same order as keys, since the loop uses one index for both.
    const char* names[] = {"a", "A", ";", "Enter", "Esc", "Shift", "Ctrl", "F20", "unknown", "é"};
    CWidgetKeyEventsWrapper::CKeysFilter filter(handledKeys);
    std::string out;
    for (std::size_t i = 0; i < std::size(keys); ++i)
        if (filter.AcceptsKeyEvent(keys[i]))
            out += std::string(out.empty() ? "" : " ") + names[i];
    // The names follow the order of the table, not of the filter text: "Enter;Esc;a" gives "a
    // Enter Esc".
    return out;
}

} // namespace

TEST(KeysFilter, TakesTheKeysNamedAsWholeEntriesExactly)
{
    EXPECT_EQ(Accepted(""), "");
    EXPECT_EQ(Accepted("all"), "a A ; Enter Esc Shift Ctrl F20 unknown é");
    EXPECT_EQ(Accepted("a"), "a");
    EXPECT_EQ(Accepted("A"), "A");
    EXPECT_EQ(Accepted("Enter;Esc;a"), "a Enter Esc");
    // Entries match by case and in full: "enter" is not Enter, "Ent" is only a part of it, and F2
    // does not let F20 through. A key without a name cannot be requested by "unknown" either.
    EXPECT_EQ(Accepted("enter;Ent;F2;unknown;character"), "");
    EXPECT_EQ(Accepted("Shift;Ctrl;F20"), "Shift Ctrl F20");
    // "all" has its special meaning only when it is the whole text. In a list it is an ordinary
    // entry that names no key, so just "a" remains.
    EXPECT_EQ(Accepted("all;a"), "a");
}

class KeyEventsWrapper : public ::testing::Test {
protected:
    // The wrapper's notifications as a log: k key changed, c characters changed, e key event.
    void Listen(CWidgetKeyEventsWrapper& wrapper)
    {
        // The listeners are added by reference and belong to the fixture, which outlives the
        // wrapper created inside each test body.
        wrapper.GetKeyChangedEvent().AddListenerRef(m_keyChanged);
        wrapper.GetCharactersChangedEvent().AddListenerRef(m_charactersChanged);
        wrapper.GetKeyEvent().AddListenerRef(m_keyEvent);
    }
    void Down(const CKey& key) { m_widget.GetKeyboardTarget().OnKeyDown(key); }
    void Up(const CKey& key) { m_widget.GetKeyboardTarget().OnKeyUp(key); }

    TestSupport::CTestLightWidget m_widget;
    std::string m_log;
    TestSupport::CFunctionCommand m_keyChanged{[this] { m_log += "k"; }};
    TestSupport::CFunctionCommand m_charactersChanged{[this] { m_log += "c"; }};
    TestSupport::CFunctionCommand m_keyEvent{[this] { m_log += "e"; }};
};

TEST_F(KeyEventsWrapper, WithoutHandledKeysNoKeyIsReported)
{
    CWidgetKeyEventsWrapper wrapper(m_widget, CWidgetKeyEventsWrapper::EKeyEvents::kDown, nullptr);
    Listen(wrapper);
    Down(CKey::Character("a"));
    Down(CKey(Keys::kEnter));
    Down(CKey(Keys::kShift));
    EXPECT_EQ(m_log, "");
    // A rejected key must not leave a trace in the wrapper's state either, so the code is still
    // the initial one.
    EXPECT_EQ(wrapper.GetKeyCode(), Keys::kUnknown);
    EXPECT_FALSE(m_widget.GetKeyboardTarget().AcceptsKey(CKey(Keys::kEnter)));
}

TEST_F(KeyEventsWrapper, AllReportsEveryKeyModifiersIncluded)
{
    CWidgetKeyEventsWrapper wrapper(m_widget, CWidgetKeyEventsWrapper::EKeyEvents::kDown, "all");
    Listen(wrapper);
    Down(CKey(Keys::kShift));
    EXPECT_EQ(wrapper.GetKeyCode(), Keys::kShift);
    Down(CKey(Keys::kAlt));
    Down(CKey::Character("x"));
    // Shift and Alt carry no text, so the characters stay empty and each logs only "ke". The "x"
    // changes both the key and the characters and logs "kce".
    EXPECT_EQ(m_log, "keke"
                     "kce");
    EXPECT_STREQ(wrapper.GetCharacters().GetString(), "x");
    EXPECT_TRUE(m_widget.GetKeyboardTarget().AcceptsKey(CKey(Keys::kCmd)));
}

TEST_F(KeyEventsWrapper, TheSameKeyTwiceChangesTheKeyOnceAndFiresTwice)
{
    CWidgetKeyEventsWrapper wrapper(m_widget, CWidgetKeyEventsWrapper::EKeyEvents::kDown, "a;Enter");
    Listen(wrapper);
    Down(CKey::Character("A")); // Shift+A is not "a"
    EXPECT_EQ(m_log, "");
    Down(CKey::Character("a"));
    Down(CKey::Character("a"));
    // The first "a" changes key and characters before the event fires. The second changes neither,
    // so only "e" is added.
    EXPECT_EQ(m_log, "kce"
                     "e");
    Down(CKey(Keys::kEnter));
    // Enter has no text, so the characters go from "a" to empty, and that counts as a change:
    // "kce" again.
    EXPECT_EQ(m_log, "kcee"
                     "kce");
    EXPECT_EQ(wrapper.GetKeyCode(), Keys::kEnter);
    EXPECT_STREQ(wrapper.GetCharacters().GetString(), "");
}

TEST_F(KeyEventsWrapper, KeyUpWrappersHearOnlyReleases)
{
    CWidgetKeyEventsWrapper wrapper(m_widget, CWidgetKeyEventsWrapper::EKeyEvents::kUp, "Esc");
    Listen(wrapper);
    Down(CKey(Keys::kEsc));
    EXPECT_EQ(m_log, "");
    Up(CKey(Keys::kEsc));
    // There is no "c" because Esc has no text and the characters were empty before.
    EXPECT_EQ(m_log, "ke");
}

TEST_F(KeyEventsWrapper, AGoneWrapperHearsNothingMore)
{
    auto wrapper = std::make_unique<CWidgetKeyEventsWrapper>(m_widget, CWidgetKeyEventsWrapper::EKeyEvents::kDown, "Tab");
    // Destroying the wrapper must detach it from the widget, which lives on; otherwise the next
    // key press would call into a deleted object.
    wrapper.reset();
    Down(CKey(Keys::kTab));
    // The target no longer claims the key either, so the accepted keys go away together with the
    // wrapper.
    EXPECT_FALSE(m_widget.GetKeyboardTarget().AcceptsKey(CKey(Keys::kTab)));
}
