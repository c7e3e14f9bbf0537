#pragma once

namespace Vesk::Audio::DSP {

// A filter that knows when its output values stand as its last updates left them tells so in one
// question: while it answers true, UpdateOutputParams and UpdateOutputData would change nothing
// and answer false, so that an owner which handed on what those updates gave may skip both (and
// whatever it does with their results) at a sync. Whatever may change an output from then on (a
// block that runs a filter, a change published from another thread) makes it answer false until
// the next updates.
class IRestingOutputs {
public:
    // Audio thread (or set-up holding it off): no allocation, no lock.
    [[nodiscard]] virtual bool AreOutputsAtRest() const noexcept = 0;

protected:
    ~IRestingOutputs() = default;
};

} // namespace Vesk::Audio::DSP
