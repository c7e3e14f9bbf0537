#pragma once
// Hears a user's choice in a drop-down list: begin, the chosen index, end, in that order.
// Main thread.

class IDropDownListEventsHandler {
public:
    virtual void OnBeginChange() = 0;
    virtual void OnSelectionChanged(int index) = 0;
    virtual void OnEndChange() = 0;
    virtual ~IDropDownListEventsHandler() = default;
};
