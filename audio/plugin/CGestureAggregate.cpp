#include "audio/plugin/CGestureAggregate.h"

namespace Vesk::Audio::Plugin {

void CGestureAggregate::OnGestureBegun()
{
    if (m_open.fetch_add(1) == 0)
        m_capture.BeginCapture();
}

void CGestureAggregate::OnGestureEnded()
{
    // An end without a begin (a gesture that began before we listened) is not counted.
    int open = m_open.load();
    while (open > 0 && !m_open.compare_exchange_weak(open, open - 1)) {
    }
    if (open == 1)
        m_capture.EndCapture();
}

} // namespace Vesk::Audio::Plugin
