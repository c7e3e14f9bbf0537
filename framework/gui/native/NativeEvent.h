#pragma once
// One input event of the native layer, as a back end delivers it: the same record whether it came
// from the X server or was posted by a test on the offscreen back end. Plain data with fixed-size
// text, so an event from outside never allocates.
#include <cstdint>

namespace Vesk::GUI::Native {

class INativeView;

enum class ENativeEventType : int32_t {
    NoEvent = 0,
    LeftMouseDown = 1,
    LeftMouseUp = 2,
    RightMouseDown = 3,
    RightMouseUp = 4,
    MouseMoved = 5,
    LeftMouseDragged = 6,
    RightMouseDragged = 7,
    MouseEntered = 8,
    MouseExited = 9,
    KeyDown = 10,
    KeyUp = 11,
    FlagsChanged = 12,
    OtherMouseDown = 25,
    OtherMouseUp = 26,
    OtherMouseDragged = 27,
    ScrollWheel = 22,
    WindowExposed = 100,
    WindowResized = 101,
    WindowCloseRequest = 102,
    // The window system moved the window (the window manager's move, a reparenting): locationX and
    // locationY hold its new top-left corner on the screen, in pixels, top-left origin.
    WindowMoved = 103,
    // The window system mapped or unmapped the window (shown, hidden, minimised, restored).
    WindowMapChanged = 104,
};

// Modifier flags in the order and with the masks the toolkit reads.
namespace ModifierFlags {
constexpr uint32_t kCapsLock = 0x10000;
constexpr uint32_t kShift = 0x20000;
constexpr uint32_t kControl = 0x40000;
constexpr uint32_t kOption = 0x80000;
constexpr uint32_t kCommand = 0x100000;
constexpr uint32_t kNumericPad = 0x200000;
constexpr uint32_t kFunction = 0x800000;
} // namespace ModifierFlags

// Function-key characters: keys without a printable character carry one of these codes.
namespace FunctionKey {
constexpr uint32_t kUpArrow = 0xF700;
constexpr uint32_t kDownArrow = 0xF701;
constexpr uint32_t kLeftArrow = 0xF702;
constexpr uint32_t kRightArrow = 0xF703;
constexpr uint32_t kF1 = 0xF704;
constexpr uint32_t kInsert = 0xF727;
constexpr uint32_t kDelete = 0xF728;
constexpr uint32_t kHome = 0xF729;
constexpr uint32_t kEnd = 0xF72B;
constexpr uint32_t kPageUp = 0xF72C;
constexpr uint32_t kPageDown = 0xF72D;
constexpr uint32_t kPrintScreen = 0xF72E;
constexpr uint32_t kScrollLock = 0xF72F;
constexpr uint32_t kPause = 0xF730;
constexpr uint32_t kSysReq = 0xF731;
constexpr uint32_t kBreak = 0xF732;
constexpr uint32_t kMenu = 0xF735;
constexpr uint32_t kClearLine = 0xF739;
constexpr uint32_t kSelect = 0xF741;
constexpr uint32_t kExecute = 0xF742;
constexpr uint32_t kUndo = 0xF743;
constexpr uint32_t kRedo = 0xF744;
constexpr uint32_t kFind = 0xF745;
constexpr uint32_t kHelp = 0xF746;
} // namespace FunctionKey

using NativeWindowId = uint64_t;

struct NativeEvent {
    // Longest text of one key event, in bytes, terminating zero included.
    static constexpr int kMaxTextBytes = 16;

    ENativeEventType type = ENativeEventType::NoEvent;
    NativeWindowId window = 0;
    // The view the event is for (set by whoever dispatches it to a view); may be null.
    INativeView* view = nullptr;
    double timestamp = 0; // seconds since an arbitrary origin
    uint32_t modifierFlags = 0;
    // Mouse: the position in the window, in points, bottom-left origin.
    double locationX = 0;
    double locationY = 0;
    int32_t buttonNumber = 0; // 0 left, 1 right, 2 middle
    int32_t clickCount = 0;
    // Wheel.
    double deltaX = 0;
    double deltaY = 0;
    bool hasPreciseScrollingDeltas = false;
    // Keys: the hardware key code, the characters the key produced and the characters it produces
    // without modifiers other than Shift, both UTF-8.
    uint32_t keyCode = 0;
    uint32_t keysym = 0;
    bool isRepeat = false;
    char characters[kMaxTextBytes] = {};
    char charactersIgnoringModifiers[kMaxTextBytes] = {};
    // Window events: the new size in points.
    int32_t width = 0;
    int32_t height = 0;
};

// Counts the Unicode characters of a UTF-8 text; the code point of the first one goes to first.
int CountCharacters(const char* utf8, uint32_t* first);
// Writes one code point as UTF-8 (terminated) into a buffer of kMaxTextBytes; false for a code
// point that UTF-8 cannot carry.
bool EncodeCharacter(uint32_t codePoint, char* buffer);

} // namespace Vesk::GUI::Native
