#pragma once

#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/ISerializable.h"

namespace Vesk::Audio::AUHost {

// A hosted Audio Unit's state document kept as read while the unit is not loaded, so that it is
// saved back unchanged and played into the unit once it loads. Main thread.
class CAUStateData : public Serialization::ISerializable {
public:
    CAUStateData() = default;
    CAUStateData(const CAUStateData& other);
    CAUStateData& operator=(const CAUStateData&) = delete;

    // True when all six values were read; otherwise the stream's flag.
    [[nodiscard]] bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    // Writes the kept values; true.
    [[nodiscard]] bool Serialize(Serialization::IWriteDataStream& stream) const override;

private:
    Serialization::CMemDataObject m_values;
};

} // namespace Vesk::Audio::AUHost
