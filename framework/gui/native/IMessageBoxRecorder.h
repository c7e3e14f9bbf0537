#pragma once
// Takes the message boxes the toolkit would show (for tests, and for runs that nobody attends):
// installed with SetMessageBoxRecorder, it receives every box instead of the screen and answers
// the button pressed. Main thread.

namespace Vesk::GUI {

struct MessageBoxDescription;

class IMessageBoxRecorder {
public:
    // The box that would have been shown (its texts live only during the call); the answer is what
    // ShowMessageBox returns: a button index, or -1 for a timeout.
    virtual int OnMessageBox(const MessageBoxDescription& description) = 0;
    virtual ~IMessageBoxRecorder() = default;
};

} // namespace Vesk::GUI
