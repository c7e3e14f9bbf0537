#include "audio/plugin/CAudioPluginCoreWrapper.h"

#include "audio/plugin/PluginProductInfo.h"

namespace Vesk::Audio::Plugin {

CAudioPluginCoreWrapper::CAudioPluginCoreWrapper(CAudioPluginInternalsBase& internals)
    : m_internals(internals), m_processor(internals), m_stateLock(internals)
{
}

bool CAudioPluginCoreWrapper::Serialize(Serialization::IWriteDataStream& stream) const
{
    return m_internals.Serialize(stream);
}

bool CAudioPluginCoreWrapper::DeSerialize(const Serialization::IReadDataStream& stream)
{
    return m_internals.DeSerialize(stream);
}

const DSP::IConstFilterProductInfo& CAudioPluginCoreWrapper::GetProductInfo() const
{
    return GetPluginProductInfo(m_internals);
}

} // namespace Vesk::Audio::Plugin
