/*
 * Presents one CAudioData block, filled through GetAudioData, as a property value. GetMember gives
 * out the block by interface id, while Equals, Serialize and Clone work directly on the same
 * m_data.
 */
#include "audio/files/CDSPAudioDataPropertyValue.h"

#include <cstring>

#include "audio/files/AudioDataEquality.h"
#include "audio/files/AudioDataSerialization.h"
#include "audio/files/CAudioDataPropertyValue.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"

namespace Vesk::Audio {

using DataModel::Objects::IDynamicPropertyValue;

bool CDSPAudioDataPropertyValue::Registered =
    Runtime::RegisterClass(ClassId, IDynamicPropertyValue::InterfaceId,
                           &Runtime::TObjectFactory<CDSPAudioDataPropertyValue, IDynamicPropertyValue>::GetInstance());

void* CDSPAudioDataPropertyValue::GetMember(const char* id)
{
    // The cast to const selects the const overload; without it this method would call itself
    // endlessly.
    return const_cast<void*>(static_cast<const CDSPAudioDataPropertyValue*>(this)->GetMember(id));
}

const void* CDSPAudioDataPropertyValue::GetMember(const char* id) const
{
    if (id != nullptr && std::strcmp(id, ClassId) == 0)
        return this;
    // The pointer leaves as void and callers such as Equals cast it straight back to IAudioData,
    // so it must be converted to exactly that base first.
    if (id != nullptr && std::strcmp(id, DSP::IAudioData::InterfaceId) == 0)
        return static_cast<const DSP::IAudioData*>(&m_data);
    return nullptr;
}

IDynamicPropertyValue* CDSPAudioDataPropertyValue::Clone() const
{
    return new CAudioDataPropertyValue(new CAudioData(m_data), true);
}

bool CDSPAudioDataPropertyValue::Equals(const IDynamicPropertyValue& other) const
{
    // The other value may be of a different class, since only its audio data interface is asked
    // for.
    return AudioDataEqual(&m_data, static_cast<const DSP::IAudioData*>(other.QueryInterfaceConst(DSP::IAudioData::InterfaceId)));
}

bool CDSPAudioDataPropertyValue::Serialize(Serialization::IWriteDataStream& stream) const
{
    return WriteAudioData(stream, m_data);
}

} // namespace Vesk::Audio
