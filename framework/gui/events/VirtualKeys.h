#pragma once
// The virtual keys of key events; the value is the index in the skin-facing list
// "character;Enter;Space;Tab;Esc;Shift;Alt;Cmd;Ctrl;ArrowUp;ArrowDown;ArrowLeft;ArrowRight;PgUp;PgDn;
// Insert;Delete;Backspace;F1;...;F20;unknown". The key code `CKeyCode` of the product's design is
// EVirtualKey.

namespace Vesk::GUI::Keys {

enum EVirtualKey : int {
    kCharacter = 0,
    kEnter = 1,
    kSpace = 2,
    kTab = 3,
    kEsc = 4,
    kShift = 5,
    kAlt = 6,
    kCmd = 7,
    kCtrl = 8,
    kArrowUp = 9,
    kArrowDown = 10,
    kArrowLeft = 11,
    kArrowRight = 12,
    kPgUp = 13,
    kPgDn = 14,
    kInsert = 15,
    kDelete = 16,
    kBackspace = 17,
    kF1 = 18,
    kF20 = 37,
    kUnknown = 38,
};

constexpr const char* kVirtualKeyNames =
    "character;Enter;Space;Tab;Esc;Shift;Alt;Cmd;Ctrl;ArrowUp;ArrowDown;ArrowLeft;ArrowRight;PgUp;PgDn;Insert;Delete;"
    "Backspace;F1;F2;F3;F4;F5;F6;F7;F8;F9;F10;F11;F12;F13;F14;F15;F16;F17;F18;F19;F20;unknown";

} // namespace Vesk::GUI::Keys
