#pragma once
// The keyboard focus, mouse capture, touch targets and drag-and-drop registrations of one hosted
// tree of light widgets. Main thread (every operation).
#include <cstdint>

namespace Vesk::GUI {

class ILightWidget;

class IInputManager {
public:
    // Answers the previous focus.
    virtual ILightWidget* SetFocus(ILightWidget* widget) = 0;
    [[nodiscard]] virtual ILightWidget* GetFocus() = 0;
    // Gives the focus to the auto-focus widget under the pointer when the host may take it.
    virtual void UpdateAutoFocus() = 0;
    // Answers the previous capture.
    virtual ILightWidget* SetCapture(ILightWidget* widget) = 0;
    [[nodiscard]] virtual ILightWidget* GetCapture() = 0;
    // A null widget matches an empty capture.
    [[nodiscard]] virtual bool IsCaptured(ILightWidget* widget) = 0;
    virtual void CountDragSource(bool add) = 0;
    virtual void CountDropType(const char* type, bool add) = 0;
    // Drops every reference to the widget and to its descendants (focus, capture, hover, touch
    // targets, current drag and drop).
    virtual void ForgetWidget(ILightWidget* widget) = 0;
    virtual ~IInputManager() = default;
    // A null widget erases the entry; answers the widget stored before.
    virtual ILightWidget* SetTouchTarget(ILightWidget* widget, uint64_t touchId) = 0;
    [[nodiscard]] virtual ILightWidget* GetTouchTarget(uint64_t touchId) = 0;
};

} // namespace Vesk::GUI
