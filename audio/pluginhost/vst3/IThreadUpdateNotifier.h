#pragma once

namespace Vesk::Audio::VST3Host {

// Tells a hosted plug-in's parameters whether they run on the thread that may write the
// plug-in's controller, and takes their requests for a later write there.
class IThreadUpdateNotifier {
public:
    // Any thread.
    [[nodiscard]] virtual bool IsUpdateThread() const = 0;
    // Any thread: asks for WritePendingToController on the update thread.
    virtual void RequestUpdate() = 0;
    virtual ~IThreadUpdateNotifier() = default;
};

} // namespace Vesk::Audio::VST3Host
