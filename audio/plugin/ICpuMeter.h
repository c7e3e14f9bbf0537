#pragma once

namespace Vesk::Audio::Plugin {

// The processing load of a plug-in, 1.0 being the whole duration of a block.
class ICpuMeter {
public:
    // The smoothed load. Any thread.
    [[nodiscard]] virtual double GetCpuLoad() const = 0;
    // The held maximum. Any thread.
    [[nodiscard]] virtual double GetMaxCpuLoad() const = 0;
    virtual ~ICpuMeter() = default;
};

} // namespace Vesk::Audio::Plugin
