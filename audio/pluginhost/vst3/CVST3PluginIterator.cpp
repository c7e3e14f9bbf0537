/*
 * Moves through a bundle's classes and rewrites the same factory member at each stop, so the
 * pointer from GetValue stays the same while what it points to changes.
 */
#include "audio/pluginhost/vst3/CVST3PluginIterator.h"

#include <cstring>

namespace Vesk::Audio::VST3Host {

void CVST3PluginIterator::First()
{
    m_shell.First();
    Refresh();
}

void CVST3PluginIterator::Next()
{
    m_shell.Next();
    Refresh();
}

void CVST3PluginIterator::Refresh()
{
    // Past the end the factory still holds the last class's values.
    if (m_shell.IsEnd())
        return;
    Steinberg::Vst3Iid classId{};
    std::memcpy(classId.bytes, m_shell.GetClassId(), sizeof(Steinberg::TUID));
    m_factory = CVST3PluginPropertyValueFactory(m_shell.GetVendor(), m_shell.GetName(), m_path, classId);
}

} // namespace Vesk::Audio::VST3Host
