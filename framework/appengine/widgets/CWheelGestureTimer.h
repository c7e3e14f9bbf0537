#pragma once
// Groups a burst of wheel steps into one gesture: the first step starts a periodic timer of the
// end delay, each further step marks activity, and the first tick that follows a whole period
// without steps ends the capture (between one and two delays after the last step). With a delay
// of 0 or without a timer provider no timer runs and the caller ends the capture at each step.
// Main thread (the timer provider ticks on it).
#include "framework/core/core/ICapture.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/ITimerProvider.h"

namespace Vesk::DataModel::GUIWidgets {

class CWheelGestureTimer {
public:
    // The capture must outlive the timer.
    explicit CWheelGestureTimer(Core::ICapture& capture) : m_capture(capture) {}
    // Ends a running gesture.
    ~CWheelGestureTimer() { Cancel(); }
    CWheelGestureTimer(const CWheelGestureTimer&) = delete;
    CWheelGestureTimer& operator=(const CWheelGestureTimer&) = delete;

    // Not owned; null means no timer. Ends a running gesture first.
    void SetTimerProvider(System::ITimerProvider* provider);
    [[nodiscard]] System::ITimerProvider* GetTimerProvider() const { return m_provider; }
    // Milliseconds; 200 by default.
    void SetDelay(int delayMs) { m_delayMs = delayMs; }
    [[nodiscard]] int GetDelay() const { return m_delayMs; }
    // A wheel step inside the capture the caller has begun.
    void OnWheelStep();
    // Whether an end is scheduled: while so, the caller leaves the capture open.
    [[nodiscard]] bool IsPending() const { return m_pending != nullptr; }
    // Removes a scheduled end and ends the capture now.
    void Cancel();

private:
    void Tick();

    Core::ICapture& m_capture;
    System::ITimerProvider* m_provider = nullptr;
    int m_delayMs = 200;
    Core::TCommand<CWheelGestureTimer>* m_pending = nullptr;
    bool m_quiet = false;
};

} // namespace Vesk::DataModel::GUIWidgets
