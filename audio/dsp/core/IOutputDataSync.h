#pragma once

namespace Vesk::Audio::DSP {

// Paces the refresh of a filter's output parameters and output data: the owner adds the
// samples it processed and refreshes when a period has elapsed.
class IOutputDataSync {
public:
    virtual bool IsDue() const = 0;
    // reset false carries the samples beyond the period over; true starts the period afresh.
    virtual void Rewind(bool reset) = 0;
    // Refreshes per second; 0 makes every block due.
    virtual void SetRefreshRate(double rate) = 0;
    virtual double GetRefreshRate() const = 0;
    virtual ~IOutputDataSync() = default;
};

} // namespace Vesk::Audio::DSP
