#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "audio/plugin/midicontrol/IMIDIGestureTimers.h"
#include "framework/core/containers/IVector.h"
#include "framework/datamodel/TICaptureObject.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::Audio::Plugin {

// The count-downs that end MIDI-driven parameter gestures: MIDI control restarts a parameter's
// timer whenever it moves the parameter, and the parameter's gesture ends when the timer has run
// down. The processor advances the timers twice per block (once before the DSP core runs and once
// with the output sync), so a timer runs out after about half of the time-out of processed audio.
class CGestureTimers : public IMIDIGestureTimers {
public:
    using CCaptures = Containers::IVector<DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>>;

    // Set-up only (not while processing). One timer per input parameter, all idle.
    explicit CGestureTimers(int count);

    // Set-up only (not while processing): trunc(0.5 x sample rate + maximum block size) samples.
    void SetTimeout(double sampleRate, int maxBlockSize) noexcept;
    // Any thread.
    [[nodiscard]] int32_t GetTimeout() const noexcept { return m_timeout.load(std::memory_order_relaxed); }
    [[nodiscard]] int GetCount() const noexcept { return m_count; }
    // Any thread: samples left before the gesture of a parameter ends, 0 when idle.
    [[nodiscard]] int32_t GetRemaining(int index) const noexcept;

    // Audio thread: no allocation, no lock. Runs inside the block frame, like Advance.
    void RestartGestureTimer(int paramIndex) noexcept override;
    // Any thread: whether a timer runs (Advance has something to count down).
    [[nodiscard]] bool IsRunning() const noexcept { return m_running.load() != 0; }
    // Audio thread (or the idle timer in its place, under the processing lock): no allocation, no lock. Counts every running
    // timer down by samples; a timer that runs out ends the gesture of the capture of the same
    // index (when captures are given and hold that index).
    void Advance(int samples, CCaptures* captures) noexcept
    {
        // Nearly every block finds no timer running: one load, no call.
        if (m_running.load() != 0)
            AdvanceRunning(samples, captures);
    }

private:
    void AdvanceRunning(int samples, CCaptures* captures) noexcept;

    int m_count;
    std::unique_ptr<std::atomic<int32_t>[]> m_timers;
    // The number of running timers, so that an idle block costs one load.
    std::atomic<int> m_running{0};
    std::atomic<int32_t> m_timeout{1};
};

} // namespace Vesk::Audio::Plugin
