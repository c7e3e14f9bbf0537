#include "audio/plugin/CAudioPluginFromCore.h"

#include "audio/plugin/PluginProductInfo.h"

namespace Vesk::Audio::Plugin {

CAudioPluginFromCore::CAudioPluginFromCore(CAudioPluginInternalsBase* internals)
    : m_internals(internals), m_processor(*m_internals), m_stateLock(*m_internals)
{
    if (ICustomPluginGUI* gui = m_internals->GetCustomGUI())
        m_editor = std::make_unique<CPluginEditor>(*gui, [this](bool open) { m_internals->SetEditorOpen(open); });
}

CAudioPluginFromCore::~CAudioPluginFromCore() = default;

bool CAudioPluginFromCore::Serialize(Serialization::IWriteDataStream& stream) const
{
    return m_internals->Serialize(stream);
}

bool CAudioPluginFromCore::DeSerialize(const Serialization::IReadDataStream& stream)
{
    return m_internals->DeSerialize(stream);
}

const DSP::IConstFilterProductInfo& CAudioPluginFromCore::GetProductInfo() const
{
    return GetPluginProductInfo(*m_internals);
}

} // namespace Vesk::Audio::Plugin
