/*
 * Lists key presses with the answers expected for them, and compares a key event with one row of
 * that list. A test feeds a row's keysym and state to a back end, wraps the resulting native event
 * in a key event and hands both to ExpectKeyCase. The check uses expectations that do not abort,
 * so a failing row still lets the following rows run. Table and function are inline, so several
 * test files can include them without duplicate definitions.
 */
#pragma once
// The keysym table both back ends are checked against: a key as the X server reports it (keysym
// and the modifier state before the event) and what the toolkit's key event must answer.
#include "framework/gui/events/IKeyEvent.h"
#include "framework/gui/events/VirtualKeys.h"
#include "framework/gui/native/KeyTranslation.h"
#include <cstdint>
#include <gtest/gtest.h>

namespace Vesk::TestSupport {

struct KeyMappingCase {
    const char* name;
    uint32_t keysym;
    uint32_t state;
    int virtualKey;
    // -1 does not mean that there is no text: e acute has text but code -1, and so does BackSpace
    // with its one-byte text.
    int charCode;
    const char* text; // null: no text
    int modifierDown; // a modifier index that must read as held, or -1
};

// Texts are UTF-8, so keysym 0xE9 becomes C3 A9, and 0x010020AC, which is 0x01000000 plus the code
// point, becomes E2 82 AC. Control leaves 'a' at 97 and reads as modifier 2. Mod4 reads as
// modifier 3 and turns 'q' into its control character: 113 & 0x1F = 17. Mod2 on the keypad row
// counts as no held modifier.
inline constexpr KeyMappingCase kKeyMappingCases[] = {
    {"a", 'a', 0, GUI::Keys::kCharacter, 97, "a", -1},
    {"shift A", 'A', GUI::Native::X11State::kShift, GUI::Keys::kCharacter, 65, "A", 1},
    {"ctrl a (Command)", 'a', GUI::Native::X11State::kControl, GUI::Keys::kCharacter, 97, "a", 2},
    {"alt x", 'x', GUI::Native::X11State::kMod1, GUI::Keys::kCharacter, 120, "x", 0},
    {"super q (Control)", 'q', GUI::Native::X11State::kMod4, GUI::Keys::kCharacter, 17, "\x11", 3},
    {"e acute", 0xE9, 0, GUI::Keys::kCharacter, -1, "\xC3\xA9", -1},
    {"euro (unicode keysym)", 0x010020AC, 0, GUI::Keys::kCharacter, -1, "\xE2\x82\xAC", -1},
    {"Return", 0xFF0D, 0, GUI::Keys::kEnter, 13, "\r", -1},
    {"KP_Enter", 0xFF8D, 0, GUI::Keys::kEnter, 3, "\x03", -1},
    {"space", ' ', 0, GUI::Keys::kSpace, 32, " ", -1},
    {"Tab", 0xFF09, 0, GUI::Keys::kTab, 9, "\t", -1},
    {"Escape", 0xFF1B, 0, GUI::Keys::kEsc, 27, "\x1B", -1},
    {"BackSpace", 0xFF08, 0, GUI::Keys::kBackspace, -1, "\x7F", -1},
    {"Delete", 0xFFFF, 0, GUI::Keys::kDelete, -1, "\xEF\x9C\xA8", -1},
    {"Up", 0xFF52, 0, GUI::Keys::kArrowUp, -1, "\xEF\x9C\x80", -1},
    {"Down", 0xFF54, 0, GUI::Keys::kArrowDown, -1, "\xEF\x9C\x81", -1},
    {"Left", 0xFF51, 0, GUI::Keys::kArrowLeft, -1, "\xEF\x9C\x82", -1},
    {"Right", 0xFF53, 0, GUI::Keys::kArrowRight, -1, "\xEF\x9C\x83", -1},
    {"Prior", 0xFF55, 0, GUI::Keys::kPgUp, -1, "\xEF\x9C\xAC", -1},
    {"Next", 0xFF56, 0, GUI::Keys::kPgDn, -1, "\xEF\x9C\xAD", -1},
    {"Insert", 0xFF63, 0, GUI::Keys::kInsert, -1, "\xEF\x9C\xA7", -1},
    {"Menu", 0xFF67, 0, GUI::Keys::kAlt, -1, "\xEF\x9C\xB5", -1},
    {"Home", 0xFF50, 0, GUI::Keys::kCharacter, -1, "\xEF\x9C\xA9", -1},
    {"End", 0xFF57, 0, GUI::Keys::kCharacter, -1, "\xEF\x9C\xAB", -1},
    {"F1", 0xFFBE, 0, GUI::Keys::kF1, -1, "\xEF\x9C\x84", -1},
    {"F12", 0xFFC9, 0, GUI::Keys::kF1 + 11, -1, "\xEF\x9C\x8F", -1},
    {"F20", 0xFFD1, 0, GUI::Keys::kF20, -1, "\xEF\x9C\x97", -1},
    {"F21", 0xFFD2, 0, GUI::Keys::kCharacter, -1, "\xEF\x9C\x98", -1},
    {"Help", 0xFF6A, 0, GUI::Keys::kUnknown, -1, "\xEF\x9D\x86", -1},
    {"keypad 5", 0xFFB5, GUI::Native::X11State::kMod2, GUI::Keys::kCharacter, '5', "5", -1},
    {"Greek alpha (legacy keysym)", 0x07E1, 0, GUI::Keys::kCharacter, -1, "\xCE\xB1", -1},
    {"Cyrillic a (legacy keysym)", 0x06C1, 0, GUI::Keys::kCharacter, -1, "\xD0\xB0", -1},
    {"Hebrew shin (legacy keysym)", 0x0CF9, 0, GUI::Keys::kCharacter, -1, "\xD7\xA9", -1},
    {"Katakana a (legacy keysym)", 0x04B1, 0, GUI::Keys::kCharacter, -1, "\xE3\x82\xA2", -1},
    {"Thai ko kai (legacy keysym)", 0x0DA1, 0, GUI::Keys::kCharacter, -1, "\xE0\xB8\x81", -1},
    {"Hangul kiyeog (legacy keysym)", 0x0EA1, 0, GUI::Keys::kCharacter, -1, "\xE3\x84\xB1", -1},
    {"dead acute (the input method composes it)", 0xFE51, 0, GUI::Keys::kCharacter, -1, nullptr, -1},
    {"unassigned keysym", 0x06A0, 0, GUI::Keys::kCharacter, -1, nullptr, -1},
};

inline void ExpectKeyCase(const KeyMappingCase& c, const GUI::IKeyEvent& key)
{
    EXPECT_EQ(key.GetVirtualKey(), c.virtualKey);
    EXPECT_EQ(key.GetCharCode(), c.charCode);
    // A null text and an empty one are different answers, so rows without text are checked for the
    // null pointer itself.
    if (c.text) {
        EXPECT_STREQ(key.GetText(), c.text);
    } else {
        EXPECT_EQ(key.GetText(), nullptr);
    }
    for (int index = 0; index < 4; ++index) {
        // At most one index may read as held. With modifierDown 2, index 2 must be true and 0, 1
        // and 3 false; with -1 the comparison is false for all four.
        EXPECT_EQ(key.IsModifierDown(index), index == c.modifierDown) << index;
    }
    // Index 4 is one past the last modifier and must read as not held rather than fail.
    EXPECT_FALSE(key.IsModifierDown(4));
    EXPECT_EQ(key.GetRepeatCount(), 1);
}

} // namespace Vesk::TestSupport
