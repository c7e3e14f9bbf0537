/*
 * Creates, destroys and clones mappers by name and interface identifier, each new mapper copied
 * from the private prototype or, without one, made with zero minimums and no inner adapter.
 */
#include "audio/dsp/core/CAutoAudioIOMappingFactory.h"

#include <cstring>

namespace Vesk::Audio::DSP {

namespace {

bool IsAudioInitConfigId(const char* interfaceId)
{
    return interfaceId != nullptr && std::strcmp(interfaceId, IAudioInitConfig::InterfaceId) == 0;
}

} // namespace

CAutoAudioIOMappingFactory::CAutoAudioIOMappingFactory(const CAutoAudioIOMapper* prototype)
{
    if (prototype != nullptr)
        m_prototype = std::make_unique<CAutoAudioIOMapper>(*prototype);
}

void* CAutoAudioIOMappingFactory::CreateNamedObject(const char* name, const char* interfaceId, void*) const
{
    if (name == nullptr || !IsAudioInitConfigId(interfaceId) || std::strcmp(name, ObjectName) != 0)
        return nullptr;
    // Converted to the interface before it becomes void*, because DestroyNamedObject casts the
    // pointer back to that same type.
    IAudioInitConfig* mapper =
        m_prototype != nullptr ? new CAutoAudioIOMapper(*m_prototype) : new CAutoAudioIOMapper(0, 0, nullptr);
    return mapper;
}

bool CAutoAudioIOMappingFactory::DestroyNamedObject(void* object, const char* interfaceId) const
{
    if (!IsAudioInitConfigId(interfaceId))
        return false;
    delete static_cast<IAudioInitConfig*>(object);
    return true;
}

Runtime::IClonableNamedObjectsFactory* CAutoAudioIOMappingFactory::Clone() const
{
    // The constructor copies the prototype again, but both copies point to the same inner adapter.
    return new CAutoAudioIOMappingFactory(m_prototype.get());
}

} // namespace Vesk::Audio::DSP
