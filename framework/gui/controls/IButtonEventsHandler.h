#pragma once
// Hears the clicks of a check box before its click event's listeners. Main thread.

namespace Vesk::GUI {

class IButtonEventsHandler {
public:
    virtual void OnClick() = 0;
    virtual ~IButtonEventsHandler() = default;
};

} // namespace Vesk::GUI
