/*
 * Turns an X11 keysym and state mask into the key fields of a native event, and measures UTF-8
 * text for events of limited size. TranslateKey is the entry for keys: it maps the state to flags,
 * then either finishes a modifier key at once or looks up the character and writes it twice, plain
 * and with Control applied. KeyTextChunkLength walks text by repeated calls of
 * Utf8CharacterLength. Nothing here keeps state between calls; the table is constant.
 */
#include "framework/gui/native/KeyTranslation.h"
#include <array>
#include <cstring>

namespace Vesk::GUI::Native {

namespace {

// One exact match for CharacterOfKeysym; the value of the character also decides whether the key
// counts as a function key.
struct KeysymCharacter {
    uint32_t keysym;
    uint32_t character;
};

// Keys that produce a control character or a function-key character.
constexpr std::array kSpecialKeys{
    KeysymCharacter{0xFF08, 127},                     // BackSpace
    KeysymCharacter{0xFF09, 9},                       // Tab
    KeysymCharacter{0xFE20, 9},                       // ISO_Left_Tab (Shift+Tab)
    KeysymCharacter{0xFF0D, 13},                      // Return
    KeysymCharacter{0xFF8D, 3},                       // KP_Enter
    KeysymCharacter{0xFF1B, 27},                      // Escape
    KeysymCharacter{0xFF80, 32},                      // KP_Space
    KeysymCharacter{0xFF89, 9},                       // KP_Tab
    KeysymCharacter{0xFF52, FunctionKey::kUpArrow},   // Up
    KeysymCharacter{0xFF54, FunctionKey::kDownArrow}, // Down
    KeysymCharacter{0xFF51, FunctionKey::kLeftArrow}, // Left
    KeysymCharacter{0xFF53, FunctionKey::kRightArrow},
    KeysymCharacter{0xFF63, FunctionKey::kInsert},
    KeysymCharacter{0xFFFF, FunctionKey::kDelete},
    KeysymCharacter{0xFF50, FunctionKey::kHome},
    KeysymCharacter{0xFF57, FunctionKey::kEnd},
    KeysymCharacter{0xFF55, FunctionKey::kPageUp},
    KeysymCharacter{0xFF56, FunctionKey::kPageDown},
    KeysymCharacter{0xFF61, FunctionKey::kPrintScreen},
    KeysymCharacter{0xFF14, FunctionKey::kScrollLock},
    KeysymCharacter{0xFF13, FunctionKey::kPause},
    KeysymCharacter{0xFF15, FunctionKey::kSysReq},
    KeysymCharacter{0xFF6B, FunctionKey::kBreak},
    KeysymCharacter{0xFF67, FunctionKey::kMenu},
    KeysymCharacter{0xFF0B, FunctionKey::kClearLine},
    KeysymCharacter{0xFF60, FunctionKey::kSelect},
    KeysymCharacter{0xFF62, FunctionKey::kExecute},
    KeysymCharacter{0xFF65, FunctionKey::kUndo},
    KeysymCharacter{0xFF66, FunctionKey::kRedo},
    KeysymCharacter{0xFF68, FunctionKey::kFind},
    KeysymCharacter{0xFF6A, FunctionKey::kHelp},
    // Keypad keys with Num Lock give their characters.
    KeysymCharacter{0xFFAA, '*'},
    KeysymCharacter{0xFFAB, '+'},
    KeysymCharacter{0xFFAD, '-'},
    KeysymCharacter{0xFFAE, '.'},
    KeysymCharacter{0xFFAF, '/'},
    KeysymCharacter{0xFFBD, '='},
    // Keypad navigation without Num Lock.
    KeysymCharacter{0xFF97, FunctionKey::kUpArrow},
    KeysymCharacter{0xFF99, FunctionKey::kDownArrow},
    KeysymCharacter{0xFF96, FunctionKey::kLeftArrow},
    KeysymCharacter{0xFF98, FunctionKey::kRightArrow},
    KeysymCharacter{0xFF95, FunctionKey::kHome},
    KeysymCharacter{0xFF9C, FunctionKey::kEnd},
    KeysymCharacter{0xFF9A, FunctionKey::kPageUp},
    KeysymCharacter{0xFF9B, FunctionKey::kPageDown},
    KeysymCharacter{0xFF9E, FunctionKey::kInsert},
    KeysymCharacter{0xFF9F, FunctionKey::kDelete},
};

// F1 to F35 are 35 keysyms without a gap (0xFFE0 - 0xFFBE = 34), ending just below kShiftL, so a
// range test and an offset replace table entries.
constexpr uint32_t kF1Keysym = 0xFFBE;
constexpr uint32_t kF35Keysym = 0xFFE0;
constexpr uint32_t kKeypad0Keysym = 0xFFB0;
constexpr uint32_t kKeypad9Keysym = 0xFFB9;
constexpr uint32_t kUnicodeKeysymBit = 0x01000000;

// Separates table entries such as the arrows from those that give ordinary control characters: Tab
// (9) and Escape (27) are no function keys.
bool IsFunctionCharacter(uint32_t character)
{
    return character >= 0xF700 && character <= 0xF8FF;
}

void WriteCharacter(uint32_t character, char* buffer)
{
    // Character 0 means the key has none; it and a character that cannot be encoded both leave an
    // empty string.
    if (character == 0 || !EncodeCharacter(character, buffer))
        buffer[0] = 0;
}

// Control with a letter or one of @[\]^_ gives the control character, as terminals and AppKit do.
uint32_t ApplyControl(uint32_t character)
{
    // 'c' is 99, so 99 - 97 + 1 = 3.
    if (character >= 'a' && character <= 'z')
        return character - 'a' + 1;
    // This range (64 to 95) holds the capitals too: 'C' gives 67 - 64 = 3, like 'c', and '[' gives
    // 27, the Escape character. '@' gives 0, which WriteCharacter turns into an empty string.
    if (character >= '@' && character <= '_')
        return character - '@';
    return character;
}

} // namespace

// Bits not tested here, such as Num Lock and the mouse buttons, are dropped.
uint32_t ModifierFlagsFromX11State(uint32_t state)
{
    uint32_t flags = 0;
    if (state & X11State::kShift)
        flags |= ModifierFlags::kShift;
    if (state & X11State::kLock)
        flags |= ModifierFlags::kCapsLock;
    // Linux shortcuts use Control where the toolkit speaks of Command; Super stands in for the
    // rarely used Control of the toolkit.
    if (state & X11State::kControl)
        flags |= ModifierFlags::kCommand;
    if (state & X11State::kMod1)
        flags |= ModifierFlags::kOption;
    if (state & X11State::kMod4)
        flags |= ModifierFlags::kControl;
    return flags;
}

// Must agree with ModifierFlagsFromX11State, because TranslateKey sets or clears this flag in that
// function's result; Super therefore maps to kControl here as well.
uint32_t ModifierFlagOfKeysym(uint32_t keysym)
{
    switch (keysym) {
    case Keysym::kShiftL:
    case Keysym::kShiftR: return ModifierFlags::kShift;
    case Keysym::kControlL: // both Control keys are Command
    case Keysym::kControlR: return ModifierFlags::kCommand;
    case Keysym::kAltL:
    case Keysym::kAltR:
    case Keysym::kMetaL:
    case Keysym::kMetaR: return ModifierFlags::kOption;
    case Keysym::kSuperL:
    case Keysym::kSuperR: return ModifierFlags::kControl;
    case Keysym::kCapsLock: return ModifierFlags::kCapsLock;
    default: return 0;
    }
}

uint32_t CharacterOfKeysym(uint32_t keysym, bool* function)
{
    *function = false;
    if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
        return keysym; // Latin-1 keysyms are their code points
    // The low 24 bits are the code point: 0x010020AC gives 0x20AC, the euro sign.
    if ((keysym & 0xFF000000) == kUnicodeKeysymBit)
        return keysym & 0x00FFFFFF;
    if (uint32_t const legacy = CharacterOfLegacyKeysym(keysym))
        return legacy;
    if (keysym >= kF1Keysym && keysym <= kF35Keysym) {
        *function = true;
        // Relies on the function-key characters following each other in the same order: 0xFFC0 is
        // two past F1 and gives kF1 + 2, the character of F3.
        return FunctionKey::kF1 + (keysym - kF1Keysym);
    }
    // Keypad digits are plain text, so function stays false: 0xFFB5 gives '5'.
    if (keysym >= kKeypad0Keysym && keysym <= kKeypad9Keysym)
        return '0' + (keysym - kKeypad0Keysym);
    for (auto const& entry : kSpecialKeys) {
        if (entry.keysym == keysym) {
            *function = IsFunctionCharacter(entry.character);
            return entry.character;
        }
    }
    return 0;
}

size_t Utf8CharacterLength(const char* text, size_t bytes)
{
    if (!text || bytes == 0)
        return 0;
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    unsigned char const lead = at[0];
    // The leading bits give the length. A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up
    // matches no pattern and gives 0.
    size_t const length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // Lead bytes 0xC0 and 0xC1 could only encode characters below 0x80, which need one byte; 0xF5
    // and above would lie beyond U+10FFFF.
    if (length == 0 || length > bytes || (length == 2 && lead < 0xC2) || (length == 4 && lead > 0xF4))
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((at[i] & 0xC0) != 0x80)
            return 0;
    }
    // Overlong three- and four-byte forms, surrogates and code points beyond U+10FFFF.
    unsigned char const second = at[1];
    // Only the second byte can reveal these: E0 9F BF would be U+07FF, which fits in two bytes,
    // and ED A0 80 would be the surrogate U+D800.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
        (lead == 0xF4 && second > 0x8F))
        return 0;
    return length;
}

size_t KeyTextChunkLength(const char* text, size_t bytes)
{
    size_t used = 0;
    while (used < bytes) {
        size_t const length = Utf8CharacterLength(text + used, bytes - used);
        // The >= keeps a chunk at least one byte shorter than kMaxTextBytes, which leaves room for
        // a closing zero. An invalid character ends the chunk before it, so a caller that loops
        // gets 0 there and has to step over the byte itself.
        if (length == 0 || used + length >= static_cast<size_t>(NativeEvent::kMaxTextBytes))
            break;
        used += length;
    }
    return used;
}

void TranslateKey(NativeEvent& event, uint32_t keysym, uint32_t x11State, bool press)
{
    event.keysym = keysym;
    event.modifierFlags = ModifierFlagsFromX11State(x11State);
    // Cleared before the modifier branch returns, so a FlagsChanged event carries no text from an
    // earlier use of the event.
    event.characters[0] = 0;
    event.charactersIgnoringModifiers[0] = 0;
    if (uint32_t const flag = ModifierFlagOfKeysym(keysym)) {
        // The server reports the state before the change; the event carries the state after it.
        event.type = ENativeEventType::FlagsChanged;
        // Pressing Shift arrives with state 0 and yields kShift; releasing it arrives with the
        // Shift bit still set, which is removed here.
        event.modifierFlags = press ? (event.modifierFlags | flag) : (event.modifierFlags & ~flag);
        return;
    }
    event.type = press ? ENativeEventType::KeyDown : ENativeEventType::KeyUp;
    bool function = false;
    uint32_t const character = CharacterOfKeysym(keysym, &function);
    if (function)
        event.modifierFlags |= ModifierFlags::kFunction;
    // The keypad block, from KP_Space to the keypad '='. A keypad arrow gets this flag as well as
    // kFunction.
    if ((keysym >= 0xFF80 && keysym <= 0xFFBD))
        event.modifierFlags |= ModifierFlags::kNumericPad;
    WriteCharacter(character, event.charactersIgnoringModifiers);
    // Tests the toolkit's kControl, which comes from Super. Super+C writes character 3, while the
    // Control key with C sets kCommand and leaves "c".
    bool const control = (event.modifierFlags & ModifierFlags::kControl) != 0;
    WriteCharacter(control && !function ? ApplyControl(character) : character, event.characters);
}

} // namespace Vesk::GUI::Native
