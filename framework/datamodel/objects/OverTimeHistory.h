#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "framework/core/events/TCommand.h"
#include "framework/core/system/ITimerProvider.h"
#include "framework/datamodel/IHostClock.h"
#include "framework/datamodel/objects/CParamInfo.h"

namespace Vesk::DataModel::Objects {

// The sampling shared by the objects over time (a parameter's history as a curve, a curve's
// history as a surface): a ring history sized from a window length and a timer period, and a
// time axis that runs from minus the window to 0 seconds. History is the ring (SetDuration,
// GetDuration, SetPointsCount), Info the object's record (SetXInfo).

// Window lengths beyond this (ten minutes) are cut to it before any ring is sized: a ring holds
// window / period points, so markup must not be able to ask for an arbitrary allocation.
inline constexpr int kMaxOverTimeDurationMs = 600000;

// An object over time keeps at most this many samples, whatever its window and period say. The
// ring rounds its size up to a power of two, so the points asked of it stop at the largest power
// of two within the limit. A curve's history as a surface also holds its copies of the curve to a
// byte budget (kMaxOverTimeCurvesBytes, COverTimeCurvesHistory.h).
inline constexpr int kMaxOverTimeSamples = 1000000;
inline constexpr int kMaxOverTimePoints = static_cast<int>(std::bit_floor(static_cast<unsigned>(kMaxOverTimeSamples)));

// The points a window of milliseconds holds at one point per period milliseconds, within
// kMaxOverTimePoints.
inline int OverTimePointsCount(double milliseconds, double period)
{
    const double points = std::trunc(milliseconds / period);
    return points < kMaxOverTimePoints ? static_cast<int>(points) : kMaxOverTimePoints;
}

// Seconds since start on clock, rounded to single precision.
double ElapsedSeconds(const IHostClock& clock, std::uint64_t start);
// The window in seconds as the history takes it: milliseconds in single precision times 0.001.
double DurationSeconds(int milliseconds);

// Sizes the history for a window of milliseconds (cut to 0 .. kMaxOverTimeDurationMs) at one
// point per period milliseconds (at most kMaxOverTimePoints), and sets the record's time axis to match.
template <class History, class Info>
void SetHistoryWindow(History& history, Info& info, int milliseconds, double period)
{
    milliseconds = std::clamp(milliseconds, 0, kMaxOverTimeDurationMs);
    const double seconds = DurationSeconds(milliseconds);
    history.SetDuration(seconds);
    history.SetPointsCount(OverTimePointsCount(seconds * 1000.0, period));
    const CParamInfo time(kParamContinuous, "time", "s", nullptr, nullptr, milliseconds * -0.001, 0.0, 0.0);
    info.SetXInfo(time);
}

// Stores the period (milliseconds, at least 1, in single precision) and restarts the sampling
// timer at it, replacing command with a new one that calls onTimer on owner; then re-sizes the
// history for the new period. The timer runs at the stored period, so that it agrees with what
// the object reports as its refresh time.
template <class Owner, class History>
void RestartHistoryTimer(System::ITimerProvider& timers, Core::ICommand*& command, Owner* owner, void (Owner::*onTimer)(),
                         History& history, double& period, int milliseconds)
{
    period = static_cast<float>(milliseconds >= 2 ? milliseconds : 1);
    if (command != nullptr)
        timers.RemoveTimer(command, true);
    command = new Core::TCommand<Owner>(owner, onTimer);
    timers.AddTimer(static_cast<int>(period), command);
    const double seconds = history.GetDuration();
    history.SetPointsCount(OverTimePointsCount(std::trunc(seconds * 1000.0), period));
}

} // namespace Vesk::DataModel::Objects
