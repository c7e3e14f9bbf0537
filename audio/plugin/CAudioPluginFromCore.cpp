#include "audio/plugin/CAudioPluginFromCore.h"

#include "audio/plugin/PluginProductInfo.h"

namespace Vesk::Audio::Plugin {

CAudioPluginFromCore::CAudioPluginFromCore(CAudioPluginInternalsBase* internals)
    : m_internals(internals), m_processor(*m_internals), m_stateLock(*m_internals)
{
    if (ICustomPluginGUI* gui = m_internals->GetCustomGUI())
        m_editor = std::make_unique<CPluginEditor>(*gui);
}

CAudioPluginFromCore::~CAudioPluginFromCore() = default;

bool CAudioPluginFromCore::Serialize(Serialization::IWriteDataStream&) const
{
    return false;
}

bool CAudioPluginFromCore::DeSerialize(const Serialization::IReadDataStream&)
{
    return false;
}

const DSP::IConstFilterProductInfo& CAudioPluginFromCore::GetProductInfo() const
{
    return GetPluginProductInfo(*m_internals);
}

} // namespace Vesk::Audio::Plugin
