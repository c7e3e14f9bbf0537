/*
 * Holds the process-wide state of the native layer (the installed back end, the current cursor,
 * the activation policy) and the helpers built on it. Input queries and cursor changes go through
 * the back end and cope with none being installed. Runtime classes are named with the module's
 * suffix, looked up first and made only when missing. The back end and cursor slots are plain
 * pointers without a lock; the policy is atomic.
 */
#include "framework/gui/native/GUIUtilities.h"
#include "framework/core/coreutilities/CJoinedText.h"
#include "framework/gui/native/CNativeCursor.h"
#include "framework/gui/native/INativeBackend.h"
#include "framework/gui/native/KeyTranslation.h"
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

namespace Vesk::GUI {

namespace {

// Returns a reference to the pointer itself, so the setter and the getter share one slot; it is
// null until a back end is set.
Native::INativeBackend*& BackendSlot()
{
    static Native::INativeBackend* backend = nullptr;
    return backend;
}

// The application's current cursor, retained.
Native::CNativeCursor*& CurrentCursorSlot()
{
    static Native::CNativeCursor* cursor = nullptr;
    return cursor;
}

// The left and right keysym of each modifier index: Option, Shift, Command (the Control keys on
// Linux) and Control (the Super keys).
constexpr std::array<std::array<uint32_t, 2>, 4> kModifierKeys{{
    {Native::Keysym::kAltL, Native::Keysym::kAltR},
    {Native::Keysym::kShiftL, Native::Keysym::kShiftR},
    {Native::Keysym::kControlL, Native::Keysym::kControlR},
    {Native::Keysym::kSuperL, Native::Keysym::kSuperR},
}};

// What the process starts with: like an application that has not asked for anything yet.
std::atomic<int>& ActivationPolicySlot()
{
    static std::atomic<int> policy{kActivationPolicyProhibited};
    return policy;
}

} // namespace

int GetActivationPolicy()
{
    return ActivationPolicySlot().load();
}

bool SetActivationPolicy(int policy)
{
    // Accepts only values from the regular to the prohibited policy; a refused value leaves the
    // stored one unchanged.
    if (policy < kActivationPolicyRegular || policy > kActivationPolicyProhibited)
        return false;
    ActivationPolicySlot().store(policy);
    return true;
}

// Only the first call in the process acts. A policy already moved off prohibited is kept, and one
// set back to prohibited later is not lifted again by further calls.
void EnsureWindowsAllowed()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (GetActivationPolicy() == kActivationPolicyProhibited && !SetActivationPolicy(kActivationPolicyAccessory))
            (void)SetActivationPolicy(kActivationPolicyRegular);
    });
}

void SetNativeBackend(Native::INativeBackend* backend)
{
    BackendSlot() = backend;
}

Native::INativeBackend* GetNativeBackend()
{
    return BackendSlot();
}

// The result is a new[] buffer that the caller must delete[], as GetFlippedClass does.
char* MakeModuleClassName(const char* baseName)
{
    if (!baseName)
        return nullptr;
    const char* suffix = Native::CModuleClassRegistry::Get().GetSuffix();
    size_t const length = std::strlen(baseName) + std::strlen(suffix);
    auto* name = new char[length + 1];
    std::strcpy(name, baseName);
    std::strcat(name, suffix);
    return name;
}

Native::RuntimeClass FindClass(const char* name)
{
    if (!name)
        return nullptr;
    // The runtime is asked first, so a class it knows by this name wins over one in the module
    // registry.
    if (auto cls = Platform::ObjC::GetClass(name))
        return cls;
    return Native::CModuleClassRegistry::Get().Find(name);
}

// The class made here still has to go through RegisterClass. A null superclass name passes a null
// superclass on.
Native::RuntimeClass AllocateClass(const char* name, const char* superclassName)
{
    if (!name)
        return nullptr;
    Native::RuntimeClass superclass = superclassName ? Platform::ObjC::GetClass(superclassName) : nullptr;
    return Platform::ObjC::AllocateClassPair(superclass, name);
}

bool RegisterClass(Native::RuntimeClass cls)
{
    return Native::CModuleClassRegistry::Get().Register(cls);
}

namespace {

// The class of this name, found or made and registered. Two threads may both find nothing and
// both make one: the one whose registration is refused disposes of its own and takes the other's.
Native::RuntimeClass FindOrMakeClass(const char* name, const char* superclassName)
{
    if (Native::RuntimeClass found = FindClass(name))
        return found;
    Native::RuntimeClass made = AllocateClass(name, superclassName);
    if (made && RegisterClass(made))
        return made;
    Platform::ObjC::DisposeClassPair(made);
    return FindClass(name);
}

} // namespace

// The superclass counts only when the class is made: a later call with the same base name gets the
// existing class, whatever superclass it names.
Native::RuntimeClass GetModuleClass(const char* baseName, const char* superclassName)
{
    if (!baseName)
        return nullptr;
    // Asked for at every tooltip area and action target a skin makes: the name is joined on the stack.
    const CoreUtilities::CJoinedText name{baseName, Native::CModuleClassRegistry::Get().GetSuffix()};
    return FindOrMakeClass(name.c_str(), superclassName);
}

Native::RuntimeClass GetFlippedClass(const char* superclassName)
{
    if (!superclassName)
        return nullptr;
    // The superclass name becomes part of the class name, so flipped variants of different
    // superclasses do not collide: with a suffix "_1", "NSView" gives
    // "OSXGUIUtils_Flipped_1_NSView".
    char* base = MakeModuleClassName("OSXGUIUtils_Flipped");
    const std::string name = std::string(base) + "_" + superclassName;
    delete[] base;
    return FindOrMakeClass(name.c_str(), superclassName);
}

Native::CNativeCursor* GetStandardCursor(int index)
{
    using Native::ECursorShape;
    // Indices without a case of their own, such as 0, 3 or 11, keep the arrow.
    ECursorShape shape = ECursorShape::Arrow;
    switch (index) {
    case 1: shape = ECursorShape::PointingHand; break;
    case 2: shape = ECursorShape::Crosshair; break;
    case 4: shape = ECursorShape::ResizeUp; break;
    case 5:
    case 6: shape = ECursorShape::ResizeLeftRight; break;
    case 7: shape = ECursorShape::ResizeUpDown; break;
    case 10: shape = ECursorShape::OperationNotAllowed; break;
    case 12: shape = ECursorShape::IBeam; break;
    case 13: shape = ECursorShape::OpenHand; break;
    default: break;
    }
    return Native::CNativeCursor::Create(shape);
}

bool IsModifierKeyDown(int index)
{
    auto* backend = GetNativeBackend();
    if (!backend || index < 0 || index >= static_cast<int>(kModifierKeys.size()))
        return false;
    auto const& keys = kModifierKeys[static_cast<size_t>(index)];
    // Either side counts: index 2 is down when the left or the right Control key is.
    return backend->IsKeyDown(keys[0]) || backend->IsKeyDown(keys[1]);
}

bool IsMouseButtonDown(int index)
{
    auto* backend = GetNativeBackend();
    // Bit n of the mask is button n: a mask of 5 (binary 101) reports buttons 0 and 2 down and 1
    // up. The modulo keeps the shift below 32, since shifting by the full width is undefined.
    return backend && (backend->GetPressedMouseButtons() >> (static_cast<unsigned>(index) % 32u)) & 1u;
}

Core::C2DPoint GetMousePosition()
{
    int x = 0;
    int y = 0;
    auto* backend = GetNativeBackend();
    if (!backend || !backend->GetPointerPosition(x, y))
        return {};
    return {x, y};
}

void SetCursor(Native::CNativeCursor* cursor)
{
    Native::CNativeCursor*& current = CurrentCursorSlot();
    // Null keeps the current cursor, and setting the same one again touches neither its reference
    // count nor the back end.
    if (!cursor || cursor == current)
        return;
    // The slot owns one reference, taken before the pointer is stored. Without a back end the
    // cursor is still recorded, just not shown.
    cursor->Retain();
    Native::CNativeCursor* const previous = std::exchange(current, cursor);
    if (auto* backend = GetNativeBackend())
        backend->ShowCursor(*cursor);
    // Released last, so the old cursor keeps its reference until the back end has been handed the
    // new one.
    if (previous)
        previous->Release();
}

// The pointer is borrowed: the slot's reference may go at the next SetCursor, so a caller that
// keeps it longer must retain it.
Native::CNativeCursor* GetCurrentCursor()
{
    return CurrentCursorSlot();
}

uint32_t PackColorComponents(double red, double green, double blue)
{
    auto const component = [](double value) {
        // Clamping comes before the cast because converting an out-of-range double to uint8_t is
        // undefined. 0.5 gives 127.5, rounded to 128; 1.2 gives 255; NaN and both infinities give
        // 0.
        double const scaled = std::isfinite(value) ? std::clamp(value * 255.0, 0.0, 255.0) : 0.0;
        return static_cast<uint8_t>(scaled + 0.5);
    };
    return PackColor(Core::CColor(component(red), component(green), component(blue)));
}

uint32_t GetSystemColor(int index)
{
    // The light theme the toolkit draws its own controls in.
    constexpr std::array<Core::CColor, 4> kSystemColors{
        Core::CColor(0, 0, 0),       // text
        Core::CColor(255, 255, 255), // text background
        Core::CColor(236, 236, 236), // window background
        Core::CColor(255, 255, 255), // control background
    };
    // An unknown index gives a plain 0 that has not been through PackColor.
    if (index < 0 || index >= static_cast<int>(kSystemColors.size()))
        return 0;
    return PackColor(kSystemColors[static_cast<size_t>(index)]);
}

} // namespace Vesk::GUI
