#pragma once
// The small platform layer under the toolkit: run-time classes under per-module names, the
// application's back end, standard cursors, and the mouse and modifier-key state.
// Main thread, except the class functions, which take the module registry's lock.
#include "framework/core/core/C2DPoint.h"
#include "framework/core/core/C2DRectangle.h"
#include "framework/core/core/CColor.h"
#include "framework/gui/native/CModuleClassRegistry.h"
#include <cstdint>

namespace Vesk::GUI {

namespace Native {
class INativeBackend;
class CNativeCursor;
} // namespace Native

// The back end the application runs on (the offscreen one in tests); null until one is set.
void SetNativeBackend(Native::INativeBackend* backend);
[[nodiscard]] Native::INativeBackend* GetNativeBackend();

// The application's activation policy: 0 regular (a window of the desktop's own), 1 accessory
// (windows without a place of its own among applications), 2 prohibited (no windows).
constexpr int kActivationPolicyRegular = 0;
constexpr int kActivationPolicyAccessory = 1;
constexpr int kActivationPolicyProhibited = 2;
[[nodiscard]] int GetActivationPolicy();
// False for a value outside 0..2.
bool SetActivationPolicy(int policy);
// Once per process: a prohibited policy becomes accessory, so the application may show windows.
// Every window object runs it at construction.
void EnsureWindowsAllowed();

// Base name and this module's suffix, as a new[] string the caller deletes[]; null for null.
[[nodiscard]] char* MakeModuleClassName(const char* baseName);
// The runtime's class of that name, else the module's recorded one; null when neither knows it.
[[nodiscard]] Native::RuntimeClass FindClass(const char* name);
// A new class below the named superclass (none for null); null for a null or taken name.
[[nodiscard]] Native::RuntimeClass AllocateClass(const char* name, const char* superclassName);
// Registers the class with the runtime and records it in the module's registry.
bool RegisterClass(Native::RuntimeClass cls);
// The module's class of that base name: found again when built already, else built, registered
// and recorded.
[[nodiscard]] Native::RuntimeClass GetModuleClass(const char* baseName, const char* superclassName);

// The module's flipped subclass of the named view class ("OSXGUIUtils_Flipped", the module's
// suffix, "_" and the superclass's name): its views answer flipped. One class per superclass.
[[nodiscard]] Native::RuntimeClass GetFlippedClass(const char* superclassName);

// The retained native cursor of a standard cursor index (the caller releases it); the arrow for
// any index without its own cursor.
[[nodiscard]] Native::CNativeCursor* GetStandardCursor(int index);

// 0 Option, 1 Shift, 2 Command (either Super key), 3 Control: whether the left or right key is
// held. False for other indices or without a back end.
[[nodiscard]] bool IsModifierKeyDown(int index);
// Bit (index mod 32) of the held mouse buttons.
[[nodiscard]] bool IsMouseButtonDown(int index);
// The pointer's position on the screen in whole points, y measured downwards from the top of the
// first screen; (0, 0) without a back end.
[[nodiscard]] Core::C2DPoint GetMousePosition();

// Makes the native cursor the application's current cursor unless it is current already; null
// changes nothing. The toolkit keeps a retain on the current cursor, so the cursor shown is never
// freed while it shows.
void SetCursor(Native::CNativeCursor* cursor);
// The current cursor, or null before any was set.
[[nodiscard]] Native::CNativeCursor* GetCurrentCursor();

// Packed colours: R in bits 0-7, G in bits 8-15, B in bits 16-23.
[[nodiscard]] constexpr uint32_t PackColor(Core::CColor color)
{
    return uint32_t{color.r} | (uint32_t{color.g} << 8) | (uint32_t{color.b} << 16);
}
// Components from 0 to 1, each times 255, clamped and rounded.
[[nodiscard]] uint32_t PackColorComponents(double red, double green, double blue);
// 0 text, 1 text background, 2 window background, 3 control background; 0 (black) for other
// indices.
[[nodiscard]] uint32_t GetSystemColor(int index);

// The platform's scaling of a size in layout units: the identity here.
[[nodiscard]] constexpr int ScaleHorizontalSize(int size)
{
    return size;
}
[[nodiscard]] constexpr int ScaleVerticalSize(int size)
{
    return size;
}
[[nodiscard]] inline Core::C2DPoint GetRectPosition(const Core::C2DRectangle& rect)
{
    return {rect.x, rect.y};
}

} // namespace Vesk::GUI
