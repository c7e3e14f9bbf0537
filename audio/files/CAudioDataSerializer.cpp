/*
 * Moves one audio data object between a stream and a slot that belongs to someone else.
 */
#include "audio/files/CAudioDataSerializer.h"

#include "audio/files/AudioDataSerialization.h"
#include "audio/files/CAudioData.h"

namespace Vesk::Audio {

bool CAudioDataSerializer::Serialize(Serialization::IWriteDataStream& stream) const
{
    if (*m_slot == nullptr)
        return true;
    return WriteAudioData(stream, **m_slot);
}

bool CAudioDataSerializer::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // Nothing of the old object carries over into the new one.
    delete *m_slot;
    *m_slot = ReadAudioData(stream);
    return *m_slot != nullptr;
}

} // namespace Vesk::Audio
