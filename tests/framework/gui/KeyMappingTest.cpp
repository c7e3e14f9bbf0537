// The key and wheel mapping: native events (from the offscreen back end's keysym path, or built
// directly) read as the toolkit's virtual keys, char codes, texts and wheel steps.
#include "framework/gui/events/VirtualKeys.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/COSXDummyCharKeyEvent.h"
#include "framework/gui/native/COSXKeyEvent.h"
#include "framework/gui/native/COSXModifierKeyEvent.h"
#include "framework/gui/native/COSXMouseWheelEvent.h"
#include "framework/gui/native/COffscreenBackend.h"
#include "framework/gui/native/GUIUtilities.h"
#include "framework/gui/native/KeyTranslation.h"
#include "tests/framework/gui/KeyMappingCases.h"
#include <chrono>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Vesk::GUI;
using namespace Vesk::GUI::Native;
using Vesk::GUI::Private::COSXKeyEvent;
using Vesk::GUI::Private::COSXNativeNSEvent;

namespace {

// Keeps copies of the events, so a test can go on reading them after the back end has finished
// delivering.
class CRecorder : public INativeEventHandler {
public:
    void HandleNativeEvent(const NativeEvent& event) override { events.push_back(event); }
    std::vector<NativeEvent> events;
};

// Takes a key through the whole offscreen path: PostKey hands it to the back end, the loop runs
// the back end's event source, and the recorder receives the native event.
class OffscreenKeys : public ::testing::Test {
protected:
    OffscreenKeys()
    {
        m_backend.SetEventHandler(&m_recorder);
        m_loop.AddEventSource(&m_backend.GetEventSource());
        m_window = m_backend.CreateWindow(100, 100, "keys");
    }
    // Sends one key press and returns the native event it caused. The recorder is emptied first,
    // so the size check covers this press alone.
    NativeEvent Press(uint32_t keysym, uint32_t state)
    {
        m_recorder.events.clear();
        m_backend.PostKey(m_window, keysym, state, true);
        m_loop.RunOnce(std::chrono::milliseconds(0));
        EXPECT_EQ(m_recorder.events.size(), 1u);
        // An ASSERT cannot be used in a function that returns a value, so after a failed count the
        // code goes on. The default event avoids calling back() on an empty vector.
        return m_recorder.events.empty() ? NativeEvent{} : m_recorder.events.back();
    }

    // Declared before the back end and so destroyed after it, which keeps the loop alive as long
    // as the back end whose event source it was given.
    CNativeLoop m_loop;
    COffscreenBackend m_backend;
    CRecorder m_recorder;
    NativeWindowId m_window = 0;
};

} // namespace

TEST_F(OffscreenKeys, KeysymTableReadsAsVirtualKeysCharCodesAndTexts)
{
    for (auto const& c : Vesk::TestSupport::kKeyMappingCases) {
        SCOPED_TRACE(c.name);
        // Kept in a named local because the call object is given its address and the key event
        // reads through that.
        NativeEvent const native = Press(c.keysym, c.state);
        COSXNativeNSEvent call(nullptr, "keyDown:", &native);
        COSXKeyEvent const key(call);
        Vesk::TestSupport::ExpectKeyCase(c, key);
    }
}

TEST_F(OffscreenKeys, ReturnAlsoGivesALineFeedCharacterEventAndBackspaceNone)
{
    NativeEvent const ret = Press(Keysym::kReturn, 0);
    COSXNativeNSEvent retCall(nullptr, "keyDown:", &ret);
    COSXKeyEvent const retKey(retCall);
    // Built from the same native event as retKey. It takes over the control character and then
    // reads as a plain character with code 10, while the Return key itself has code 13 in the
    // table.
    Private::COSXDummyCharKeyEvent retChar(retCall);
    ASSERT_TRUE(retChar.TakeControlCharacterOf(retKey));
    EXPECT_EQ(retChar.GetVirtualKey(), Keys::kCharacter);
    EXPECT_EQ(retChar.GetCharCode(), 10);
    EXPECT_STREQ(retChar.GetText(), "\n");

    // Two editing keys and a letter, none of which yields a second character event. The braces
    // around 'a' give it the type of the keysym constants, since the list needs a single element
    // type.
    for (uint32_t keysym : {Keysym::kBackSpace, Keysym::kDelete, uint32_t{'a'}}) {
        NativeEvent const other = Press(keysym, 0);
        COSXNativeNSEvent call(nullptr, "keyDown:", &other);
        COSXKeyEvent const key(call);
        Private::COSXDummyCharKeyEvent character(call);
        EXPECT_FALSE(character.TakeControlCharacterOf(key)) << keysym;
    }
}

TEST_F(OffscreenKeys, ModifierKeysGiveFlagChangesAndBothControlKeysAreCommand)
{
    struct Case {
        uint32_t keysym;
        int virtualKey;
        // The index that IsModifierDown takes: 0 for Alt, 1 for Shift, 2 for Command and 3 for
        // Control. An X Control key counts as Command and Super as Control, as in the shared
        // table.
        int modifierIndex;
    } const cases[] = {
        {Keysym::kShiftL, Keys::kShift, 1}, {Keysym::kShiftR, Keys::kShift, 1}, {Keysym::kControlR, Keys::kCmd, 2},
        {Keysym::kAltL, Keys::kAlt, 0},     {Keysym::kControlL, Keys::kCmd, 2}, {Keysym::kSuperL, Keys::kCtrl, 3},
    };
    // IsModifierKeyDown is a free function that is not told which back end to ask, so the
    // fixture's is installed for the loop. It is taken out at the end because it dies with the
    // fixture.
    SetNativeBackend(&m_backend);
    for (auto const& c : cases) {
        // The state passed is 0, as X reports the modifiers from before the event. The pressed
        // key's own flag must be added to it for the checks below to hold.
        NativeEvent const native = Press(c.keysym, 0);
        ASSERT_EQ(native.type, ENativeEventType::FlagsChanged);
        COSXNativeNSEvent call(nullptr, "flagsChanged:", &native);
        EXPECT_EQ(COSXKeyEvent(call).GetVirtualKey(), c.virtualKey) << c.keysym;
        EXPECT_TRUE(COSXKeyEvent(call).IsModifierDown(c.modifierIndex)) << c.keysym;
        EXPECT_TRUE(IsModifierKeyDown(c.modifierIndex)) << c.keysym;
        // The release changes the current state that IsModifierKeyDown reports. The local native
        // event is a copy from the press, so call can still be used for the modifier event below.
        m_backend.PostKey(m_window, c.keysym, 0, false);
        m_loop.RunOnce(std::chrono::milliseconds(0));
        EXPECT_FALSE(IsModifierKeyDown(c.modifierIndex)) << c.keysym;
        Private::COSXModifierKeyEvent const modifier(call, c.virtualKey);
        EXPECT_EQ(modifier.GetCharCode(), -1);
        EXPECT_EQ(modifier.GetText(), nullptr);
    }
    EXPECT_FALSE(IsModifierKeyDown(4));
    SetNativeBackend(nullptr);
}

// Here the native events are filled in by hand. 127 with the function flag reads as Delete, and
// 0xF728 without it as Backspace, so the character alone does not decide between the two. 0xF717
// is the last one read as a function key (kF1 + 19 is F20), and 0xF718 is a plain character.
TEST(KeyMapping, FunctionCharactersOutsideTheKeysymTable)
{
    // Characters an X keyboard does not produce but the mapping still answers.
    struct Case {
        uint32_t character;
        uint32_t flags;
        int virtualKey;
    } const cases[] = {
        {0xF740, 0, Keys::kUnknown},   {0xF736, 0, Keys::kUnknown},
        {0xF718, 0, Keys::kCharacter}, {127, ModifierFlags::kFunction, Keys::kDelete},
        {0xF728, 0, Keys::kBackspace}, {0xF717, 0, Keys::kF1 + 19},
    };
    for (auto const& c : cases) {
        NativeEvent native;
        native.type = ENativeEventType::KeyDown;
        native.modifierFlags = c.flags;
        // Just the buffer without modifiers is filled, which shows that the virtual key is taken
        // from there.
        ASSERT_TRUE(EncodeCharacter(c.character, native.charactersIgnoringModifiers));
        COSXNativeNSEvent call(nullptr, "keyDown:", &native);
        EXPECT_EQ(COSXKeyEvent(call).GetVirtualKey(), c.virtualKey) << std::hex << c.character;
    }
    NativeEvent other;
    // An event that is not a key event must give kUnknown instead of having its characters
    // interpreted.
    other.type = ENativeEventType::MouseMoved;
    COSXNativeNSEvent call(nullptr, "mouseMoved:", &other);
    EXPECT_EQ(COSXKeyEvent(call).GetVirtualKey(), Keys::kUnknown);
}

// Text an input method commits goes on in key events of whole characters; invalid bytes end it.
TEST(KeyMapping, CommittedTextIsCutIntoWholeCharacters)
{
    // The rows fit a limit of 15 bytes per event: six three-byte characters make 18, so five go
    // in, and 12 letters plus a four-byte character make 16, so the letters go alone. The "\xFF"
    // literal is split from "ab" because a hex escape would otherwise swallow both letters.
    struct Case {
        const char* name;
        std::string text;
        // Bytes to take from the front. 0 means that nothing valid stands there, so a caller that
        // loops over the text must stop on it.
        size_t chunk;
    } const cases[] = {
        {"short", "\xE6\x97\xA5\xE6\x9C\xAC", 6},
        {"six three-byte characters: five fit", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x82\x92\xE5\x85\xA5\xE5\x8A\x9B", 15},
        {"twenty ASCII letters", std::string(20, 'k'), 15},
        {"a four-byte character after twelve letters does not fit", std::string(12, 'k') + "\xF0\x9F\x8E\xB9", 12},
        {"cut at the end", "ab\xE6\x97", 2},
        {"invalid first byte",
         "\xFF"
         "ab",
         0},
        {"overlong slash", "\xC0\xAF", 0},
        {"overlong three-byte form", "\xE0\x80\xAF", 0},
        {"surrogate", "\xED\xA0\x80", 0},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"empty", "", 0},
    };
    for (auto const& c : cases)
        EXPECT_EQ(KeyTextChunkLength(c.text.data(), c.text.size()), c.chunk) << c.name;
}

TEST(WheelMapping, StepsRoundAwayFromZeroAndShiftTurnsAMouseWheelHorizontal)
{
    // Fractions round away from zero, so 0.3 gives 1 and -2.5 gives -3, and a slight turn still
    // scrolls. Without Shift the horizontal delta is ignored, as the last row's 3.0 shows. The
    // clamp matters because converting 1e300 to int would be undefined.
    struct Case {
        double deltaX;
        double deltaY;
        bool precise;
        uint32_t flags;
        int steps;
    } const cases[] = {
        {0, 0.3, false, 0, 1},
        {0, -0.3, false, 0, -1},
        {0, 0, false, 0, 0},
        {-2.5, 0, false, ModifierFlags::kShift, -3},
        {-2.5, 1.2, true, ModifierFlags::kShift, 2}, // a trackpad keeps its vertical delta
        {0, 2.0, false, ModifierFlags::kShift, 2},   // no horizontal delta: vertical
        {3.0, 1e300, false, 0, 1000000},             // outside input is clamped
    };
    for (auto const& c : cases) {
        NativeEvent native;
        native.type = ENativeEventType::ScrollWheel;
        native.deltaX = c.deltaX;
        native.deltaY = c.deltaY;
        native.hasPreciseScrollingDeltas = c.precise;
        native.modifierFlags = c.flags;
        COSXNativeNSEvent call(nullptr, "scrollWheel:", &native);
        EXPECT_EQ(Private::COSXMouseWheelEvent(call).GetDelta(), c.steps) << c.deltaX << " " << c.deltaY;
    }
}
