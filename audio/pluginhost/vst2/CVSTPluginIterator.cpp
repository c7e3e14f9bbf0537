/*
 * Walks the plug-ins of one file through the shell iterator, rebuilding the current factory after
 * each step.
 */
#include "audio/pluginhost/vst2/CVSTPluginIterator.h"

namespace Vesk::Audio::VSTHost {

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

// At the end the last factory stays in place, so GetValue means something only while IsEnd is
// false.
void CVSTPluginIterator::Refresh()
{
    if (!m_shell.IsEnd())
        m_current = CVSTPluginPropertyValueFactory(m_shell.GetVendor(), m_shell.GetName(), m_shell.GetId(), m_path);
}

// Points into m_plugins, so the caller must not delete it.
PluginHost::IAudioPluginPropertyValueFactory* const& CVSTPluginFactoriesIterator::GetValue() const
{
    m_current = const_cast<PluginHost::IAudioPluginPropertyValueFactory*>(&m_plugins.GetValue());
    return m_current;
}

PluginHost::SPluginFormat MakeVSTScanFormat()
{
    PluginHost::SPluginFormat format = PluginHost::MakeVSTFormat();
    format.openFile = [](const std::string& path) { return std::make_unique<CVSTPluginIterator>(path); };
    return format;
}

} // namespace Vesk::Audio::VSTHost
