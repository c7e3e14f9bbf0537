/*
 * Keeps the focus, capture and registration state in public fields that a test can read or set
 * directly. Only SetFocus calls back into widgets; the other methods just record or return.
 * Widgets are held as plain pointers and are not owned.
 */
#pragma once
// An input manager that keeps focus and capture like the adapter's (the old focus hears the loss,
// the new one the gain) and counts the registrations it is told about, for light widget tests
// without an adapter.
#include "framework/gui/events/IKeyboardTarget.h"
#include "framework/gui/light/IInputManager.h"
#include "framework/gui/light/ILightWidget.h"
#include "framework/gui/native/CDummyEvent.h"
#include <map>
#include <string>
#include <vector>

namespace Vesk::TestSupport {

class CFakeInputManager : public GUI::IInputManager {
public:
    GUI::ILightWidget* SetFocus(GUI::ILightWidget* widget) override
    {
        GUI::ILightWidget* previous = focus;
        // Stored before the events go out, so a handler that calls GetFocus already sees the new
        // widget. Focusing the current widget again sends no loss but does send another gain; null
        // sends only the loss.
        focus = widget;
        GUI::Private::CDummyEvent event;
        if (previous && previous != widget)
            previous->GetKeyboardTarget().OnFocusLost(event);
        if (widget)
            widget->GetKeyboardTarget().OnFocusGained(event);
        return previous;
    }
    GUI::ILightWidget* GetFocus() override { return focus; }
    void UpdateAutoFocus() override { ++autoFocusUpdates; }
    GUI::ILightWidget* SetCapture(GUI::ILightWidget* widget) override
    {
        GUI::ILightWidget* previous = capture;
        capture = widget;
        return previous;
    }
    GUI::ILightWidget* GetCapture() override { return capture; }
    bool IsCaptured(GUI::ILightWidget* widget) override { return widget == capture; }
    void CountDragSource(bool add) override
    {
        dragSources += add ? 1 : -1;
        ++countCalls;
    }
    void CountDropType(const char* type, bool add) override
    {
        dropTypes[type] += add ? 1 : -1;
        // Two adds and one removal leave 1; a second removal reaches 0 and drops the key, so
        // balanced adds and removals leave the map empty. A removal without an add stays as -1.
        if (dropTypes[type] == 0)
            dropTypes.erase(type);
        ++countCalls;
    }
    void ForgetWidget(GUI::ILightWidget* widget) override { forgotten.push_back(widget); }
    GUI::ILightWidget* SetTouchTarget(GUI::ILightWidget*, uint64_t) override { return nullptr; }
    GUI::ILightWidget* GetTouchTarget(uint64_t) override { return nullptr; }

    GUI::ILightWidget* focus = nullptr;
    GUI::ILightWidget* capture = nullptr;
    int autoFocusUpdates = 0;
    int dragSources = 0;
    std::map<std::string, int> dropTypes;
    int countCalls = 0;
    std::vector<GUI::ILightWidget*> forgotten;
};

} // namespace Vesk::TestSupport
