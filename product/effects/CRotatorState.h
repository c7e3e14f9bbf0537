#pragma once

#include "framework/core/serialization/ISerializable.h"

namespace Vesk::Audio::DSP::Filters {

// The persistent state of the rotator: "position", the normalized LFO position (0 to below 1)
// at which the braked rotor stands, or -1 for none. A read position that is not a finite number
// counts as none and a finite one is brought into [0, 1), so no stored value can put an
// infinity or NaN into the LFOs. Main thread (saving and loading presets).
class CRotatorState : public Serialization::ISerializable {
public:
    static constexpr double kNone = -1.0;

    [[nodiscard]] bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Without "position" an incremental store leaves the position as it is and succeeds; any
    // other store sets none and fails.
    [[nodiscard]] bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    double GetPosition() const { return m_position; }
    void SetPosition(double position) { m_position = Sanitize(position); }
    // A position as it may be used: non-finite becomes none, a finite value at or above 1 wraps
    // into [0, 1), negative values stay (none).
    [[nodiscard]] static double Sanitize(double position);

private:
    double m_position = kNone;
};

} // namespace Vesk::Audio::DSP::Filters
