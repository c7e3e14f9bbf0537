#pragma once
// Hands the back end's events to the native windows they are for: input to the window's views,
// a close request to its user close, a new size to its content and an exposure to a repaint;
// after every event the windows paint what was damaged. Loop thread.
#include "framework/gui/native/INativeEventHandler.h"
#include <unordered_map>

namespace Vesk::GUI::Native {

class CNativeWindow;

class CNativeWindowDispatcher : public INativeEventHandler {
public:
    // The window (not owned) receives the events of the back end window id.
    void AddWindow(NativeWindowId id, CNativeWindow* window);
    void RemoveWindow(NativeWindowId id);
    void HandleNativeEvent(const NativeEvent& event) override;

private:
    std::unordered_map<NativeWindowId, CNativeWindow*> m_windows;
};

} // namespace Vesk::GUI::Native
