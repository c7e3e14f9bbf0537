/*
 * Declares the calls that pass between a VST3 host and an editor. The host hands the view its
 * frame with setFrame and a parent window with attached, and undoes the latter with removed. Size
 * changes go both ways: the view asks through resizeView, and the host tells it the new size
 * through onSize. On Linux the editor queries the frame for IRunLoop and registers its descriptors
 * and timers there.
 */
#pragma once

// The editor side of the VST3 binary interface: the plug-in's view, the host's frame and the
// Linux run loop that the frame offers to editors.

#include "platform/vst3/Vst3Base.h"

namespace Steinberg {

// The four values are edges, not a size: left 100 and right 740 make a width of 640.
struct ViewRect {
    int32 left;
    int32 top;
    int32 right;
    int32 bottom;
};

inline constexpr const char* kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";
inline constexpr const char* kEditorViewType = "editor";

class IPlugFrame;

// The order and signatures of the virtual methods are the binary contract, since host and plug-in
// call each other by vtable slot. Moving or inserting one breaks modules that are already built.
class IPlugView : public FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
    virtual tresult isPlatformTypeSupported(FIDString type) = 0;
    // With the X11 type, parent carries the window ID itself in the pointer value and must not be
    // dereferenced.
    virtual tresult attached(void* parent, FIDString type) = 0;
    virtual tresult removed() = 0;
    virtual tresult onWheel(float distance) = 0;
    virtual tresult onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult getSize(ViewRect* size) = 0;
    virtual tresult onSize(ViewRect* newSize) = 0;
    virtual tresult onFocus(TBool state) = 0;
    virtual tresult setFrame(IPlugFrame* frame) = 0;
    virtual tresult canResize() = 0;
    virtual tresult checkSizeConstraint(ViewRect* rect) = 0;

protected:
    // Protected and non-virtual, so nobody can delete a view through this interface; its lifetime
    // goes by the reference count of FUnknown.
    ~IPlugView() = default;
};

class IPlugFrame : public FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
    virtual tresult resizeView(IPlugView* view, ViewRect* newSize) = 0;

protected:
    ~IPlugFrame() = default;
};

namespace Linux {

using FileDescriptor = int;
using TimerInterval = uint64;

class IEventHandler : public FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);
    virtual void onFDIsSet(FileDescriptor fd) = 0;

protected:
    ~IEventHandler() = default;
};

class ITimerHandler : public FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);
    virtual void onTimer() = 0;

protected:
    ~ITimerHandler() = default;
};

class IRunLoop : public FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
    virtual tresult registerEventHandler(IEventHandler* handler, FileDescriptor fd) = 0;
    virtual tresult unregisterEventHandler(IEventHandler* handler) = 0;
    virtual tresult registerTimer(ITimerHandler* handler, TimerInterval milliseconds) = 0;
    virtual tresult unregisterTimer(ITimerHandler* handler) = 0;

protected:
    ~IRunLoop() = default;
};

} // namespace Linux
} // namespace Steinberg
