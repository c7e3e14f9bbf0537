#pragma once
// The pointer of a private X server driven through XTest on a connection of the test's own, the way
// a user moves and clicks it: motions, clicks, drags in small steps and wheel notches. Each call is
// flushed to the server at once; what the program makes of it arrives through its own connection.
// Include it after the test framework's headers (Xlib's macros).
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cmath>
#include <string>

namespace Vesk::TestSupport {

class CXTestPointer {
public:
    explicit CXTestPointer(const std::string& displayName) : m_display(XOpenDisplay(displayName.c_str()))
    {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        m_usable = m_display != nullptr && XTestQueryExtension(m_display, &eventBase, &errorBase, &major, &minor);
    }
    ~CXTestPointer()
    {
        if (m_display != nullptr)
            XCloseDisplay(m_display);
    }
    CXTestPointer(const CXTestPointer&) = delete;
    CXTestPointer& operator=(const CXTestPointer&) = delete;

    // Whether the server answered and has the XTest extension.
    [[nodiscard]] bool IsUsable() const { return m_usable; }
    [[nodiscard]] Display* GetDisplay() const { return m_display; }

    void MoveTo(double x, double y)
    {
        XTestFakeMotionEvent(m_display, -1, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), CurrentTime);
        XSync(m_display, False);
    }
    void Press(int button = 1)
    {
        XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), True, CurrentTime);
        XSync(m_display, False);
    }
    void Release(int button = 1)
    {
        XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), False, CurrentTime);
        XSync(m_display, False);
    }
    void Click(double x, double y, int button = 1)
    {
        MoveTo(x, y);
        Press(button);
        Release(button);
    }
    // Presses at the start, moves to the end in steps of a few pixels and releases there.
    void Drag(double fromX, double fromY, double toX, double toY)
    {
        MoveTo(fromX, fromY);
        Press();
        const int steps = std::max(1, static_cast<int>(std::hypot(toX - fromX, toY - fromY) / 4.0));
        for (int i = 1; i <= steps; ++i)
            MoveTo(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
        Release();
    }
    // Notches of the wheel at the point: up for a positive count, down for a negative one.
    void Wheel(double x, double y, int notches)
    {
        MoveTo(x, y);
        const int button = notches > 0 ? 4 : 5;
        for (int i = 0; i < std::abs(notches); ++i) {
            Press(button);
            Release(button);
        }
    }

private:
    Display* m_display;
    bool m_usable = false;
};

} // namespace Vesk::TestSupport
