#include "audio/pluginhost/vst2/CVSTPluginIterator.h"

namespace Vesk::Audio::VSTHost {

CVSTPluginPropertyValueFactory::CVSTPluginPropertyValueFactory(std::string vendor, std::string name, int32_t id, std::string path)
    : m_vendor(std::move(vendor)), m_name(std::move(name)), m_id(id), m_idText(std::to_string(id)), m_path(std::move(path))
{
}

void CVSTPluginIterator::First()
{
    m_shell.First();
    Refresh();
}

void CVSTPluginIterator::Next()
{
    m_shell.Next();
    Refresh();
}

void CVSTPluginIterator::Refresh()
{
    if (!m_shell.IsEnd())
        m_current = CVSTPluginPropertyValueFactory(m_shell.GetVendor(), m_shell.GetName(), m_shell.GetId(), m_path);
}

PluginHost::SPluginFormat MakeVSTScanFormat()
{
    PluginHost::SPluginFormat format = PluginHost::MakeVSTFormat();
    format.openFile = [](const std::string& path) { return std::make_unique<CVSTPluginIterator>(path); };
    return format;
}

} // namespace Vesk::Audio::VSTHost
