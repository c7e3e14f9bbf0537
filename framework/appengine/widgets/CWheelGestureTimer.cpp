/*
 * Ends a capture once wheel steps stop, using a repeating timer and a flag that each tick sets and
 * further steps clear.
 */
#include "framework/appengine/widgets/CWheelGestureTimer.h"

namespace Vesk::DataModel::GUIWidgets {

void CWheelGestureTimer::SetTimerProvider(System::ITimerProvider* provider)
{
    if (provider == m_provider)
        return;
    // The pending command must be removed from the provider it was added to, so this precedes the
    // swap.
    Cancel();
    m_provider = provider;
}

void CWheelGestureTimer::OnWheelStep()
{
    if (m_delayMs > 0 && m_provider != nullptr && m_pending == nullptr) {
        m_pending = new Core::TCommand<CWheelGestureTimer>(this, &CWheelGestureTimer::Tick);
        m_provider->AddTimer(m_delayMs, m_pending);
        // With a delay of 200, a lone step ends at 200; another at 150 clears the flag, so the end
        // moves to 400.
        m_quiet = true;
    } else {
        m_quiet = false;
    }
}

void CWheelGestureTimer::Tick()
{
    if (m_quiet && m_pending != nullptr) {
        // The provider deletes the command that is running now; nothing touches it afterwards.
        Core::TCommand<CWheelGestureTimer>* pending = m_pending;
        m_pending = nullptr;
        m_provider->RemoveTimer(pending, true);
        m_capture.EndCapture();
    }
    m_quiet = true;
}

void CWheelGestureTimer::Cancel()
{
    if (m_pending == nullptr)
        return;
    m_provider->RemoveTimer(m_pending, true);
    m_pending = nullptr;
    m_capture.EndCapture();
}

} // namespace Vesk::DataModel::GUIWidgets
