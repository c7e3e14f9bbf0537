#pragma once
// X11 keysyms and modifier state to the key fields of a native event: the characters a key
// produces, the characters without modifiers, and the modifier flags. Both back ends use it, so a
// key posted to the offscreen back end reads exactly like one from the X server. Keysym values
// are the X protocol's.
#include "framework/gui/native/NativeEvent.h"
#include <cstddef>
#include <cstdint>

namespace Vesk::GUI::Native {

// X11 modifier state bits.
namespace X11State {
constexpr uint32_t kShift = 1u << 0;
constexpr uint32_t kLock = 1u << 1;
constexpr uint32_t kControl = 1u << 2; // Command
constexpr uint32_t kMod1 = 1u << 3;    // Alt: Option
constexpr uint32_t kMod2 = 1u << 4;    // Num Lock
constexpr uint32_t kMod4 = 1u << 6;    // Super: Control
constexpr uint32_t kButton1 = 1u << 8;
constexpr uint32_t kButton2 = 1u << 9;
constexpr uint32_t kButton3 = 1u << 10;
} // namespace X11State

namespace Keysym {
constexpr uint32_t kShiftL = 0xFFE1;
constexpr uint32_t kShiftR = 0xFFE2;
constexpr uint32_t kControlL = 0xFFE3;
constexpr uint32_t kControlR = 0xFFE4;
constexpr uint32_t kCapsLock = 0xFFE5;
constexpr uint32_t kMetaL = 0xFFE7;
constexpr uint32_t kMetaR = 0xFFE8;
constexpr uint32_t kAltL = 0xFFE9;
constexpr uint32_t kAltR = 0xFFEA;
constexpr uint32_t kSuperL = 0xFFEB;
constexpr uint32_t kSuperR = 0xFFEC;
constexpr uint32_t kReturn = 0xFF0D;
constexpr uint32_t kKeypadEnter = 0xFF8D;
constexpr uint32_t kBackSpace = 0xFF08;
constexpr uint32_t kDelete = 0xFFFF;
} // namespace Keysym

// The modifier flags of an X11 state mask.
[[nodiscard]] uint32_t ModifierFlagsFromX11State(uint32_t state);
// The modifier flag a modifier keysym changes; 0 for any other keysym.
[[nodiscard]] uint32_t ModifierFlagOfKeysym(uint32_t keysym);
// The character a keysym stands for (a Unicode code point or a function-key character); 0 when
// it stands for none. Sets *function when it is a function key. Every layout's keysyms are
// covered: Latin-1, the Unicode keysyms and the legacy keysyms of other scripts.
[[nodiscard]] uint32_t CharacterOfKeysym(uint32_t keysym, bool* function);
// The Unicode character of a legacy (pre-Unicode) keysym of a script other than Latin-1, such
// as Greek_alpha; 0 for any other keysym.
[[nodiscard]] uint32_t CharacterOfLegacyKeysym(uint32_t keysym);

// The length of the valid UTF-8 character at the start of the text (at most bytes long); 0 when
// the bytes there are not one (an invalid, overlong, surrogate or cut sequence).
[[nodiscard]] size_t Utf8CharacterLength(const char* text, size_t bytes);
// The length of the longest prefix of the UTF-8 text (bytes long) made of whole valid characters
// that fits into the characters of one key event; 0 when the text starts with no valid character.
// Text an input method commits is handed on in such pieces.
[[nodiscard]] size_t KeyTextChunkLength(const char* text, size_t bytes);

// Fills the key fields of an event from a key press or release: type (KeyDown, KeyUp, or
// FlagsChanged for a modifier key), characters and modifier flags. The X11 state is the one
// before the event, as the server reports it.
void TranslateKey(NativeEvent& event, uint32_t keysym, uint32_t x11State, bool press);

} // namespace Vesk::GUI::Native
