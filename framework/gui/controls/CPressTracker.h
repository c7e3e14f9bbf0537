#pragma once
// A left-button press on a control: armed when it starts inside an enabled control, shown pressed
// while the pointer stays inside, a click when released inside. Main thread.

#include "framework/core/core/C2DPoint.h"
#include "framework/core/core/C2DSize.h"

namespace Vesk::GUI::Widgets {

// Whether a point of a control's coordinates lies on a control of that size.
[[nodiscard]] inline bool IsInside(const Core::C2DSize& size, const Core::C2DPoint& point)
{
    return point.x >= 0 && point.y >= 0 && point.x < size.width && point.y < size.height;
}

class CPressTracker {
public:
    // Each answers whether the pressed look changed.
    bool Press(bool inside, bool enabled)
    {
        m_armed = inside && enabled;
        return Show(m_armed);
    }
    bool Drag(bool inside) { return m_armed && Show(inside); }
    // Whether the release makes a click.
    [[nodiscard]] bool Release(bool inside, bool enabled)
    {
        const bool click = m_armed && inside && enabled;
        m_armed = false;
        (void)Show(false);
        return click;
    }
    void Reset() { m_armed = m_pressed = false; }
    [[nodiscard]] bool IsPressed() const { return m_pressed; }

private:
    bool Show(bool pressed)
    {
        const bool changed = pressed != m_pressed;
        m_pressed = pressed;
        return changed;
    }

    bool m_armed = false;
    bool m_pressed = false;
};

} // namespace Vesk::GUI::Widgets
