#pragma once
#include "framework/core/serialization/ISerializable.h"

namespace Vesk::Audio {

class CAudioData;

// Writes the audio data a slot points to (nothing when it points to none) and, reading, discards
// what the slot held and puts a new audio data object read from the stream there (none when the
// stream holds no valid audio data). The slot's owner deletes what it holds.
class CAudioDataSerializer : public virtual Serialization::ISerializable {
public:
    explicit CAudioDataSerializer(CAudioData** slot) : m_slot(slot) {}

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    CAudioData** m_slot;
};

} // namespace Vesk::Audio
