#pragma once

#include <cstdint>

namespace Vesk::Audio::Plugin {

// The per-slot processing options a slot value offers: what the slot reports instead of the
// plug-in's own tail and latency. The setters run on the main thread; the audio side reads the
// values when it next sums latencies and tails.
class IAudioProcessingOptions {
public:
    static constexpr const char* InterfaceId = "{CCD5643C-6A94-401C-97AB-8FDC61E96F56}";

    // Main thread.
    virtual void SetInfiniteTail(bool infinite) = 0;
    // Any thread.
    virtual bool IsInfiniteTail() const = 0;
    // Samples; -1 when the plug-in's own latency counts. Main thread.
    virtual void SetLatency(int32_t latency) = 0;
    // Any thread.
    virtual int32_t GetLatency() const = 0;
    virtual ~IAudioProcessingOptions() = default;
};

} // namespace Vesk::Audio::Plugin
