/*
 * Walks the component registry or one bundle's list, refilling a single factory at each step.
 * GetValue therefore points to the same object throughout, and an entry needed after the next step
 * has to be cloned.
 */
#include "audio/pluginhost/au/CAUPluginsIterator.h"

namespace Vesk::Audio::AUHost {

namespace AU = Platform::AU;

void CAUPluginsIterator::First()
{
    // A null component makes the registry search start at its first entry.
    m_component = nullptr;
    Next();
}

void CAUPluginsIterator::Next()
{
    // An empty description matches every component, so the loop below does the filtering by type.
    const AU::AudioComponentDescription any{};
    AU::AudioComponentDescription found{};
    do {
        m_component = AU::AudioComponentFindNext(m_component, &any);
    } while (m_component &&
             (AU::AudioComponentGetDescription(m_component, &found) != AU::noErr || !IsHostedComponentType(found.componentType)));
    if (!m_component)
        return;
    std::string name;
    std::string vendor;
    (void)GetComponentNames(m_component, name, vendor);
    m_factory.Set({found.componentType, found.componentSubType, found.componentManufacturer}, name, vendor);
}

void CAUPluginFileIterator::First()
{
    m_index = -1;
    if (m_entries.empty())
        m_entries = GetBundleAudioComponents(m_path.c_str());
    Next();
}

void CAUPluginFileIterator::Next()
{
    ++m_index;
    // With two entries the index runs 0, 1, 2 and then -1, the end mark.
    if (m_index >= static_cast<int>(m_entries.size())) {
        m_index = -1;
        return;
    }
    const AUComponentEntry& entry = m_entries[static_cast<size_t>(m_index)];
    m_factory.Set({entry.type, entry.subType, entry.manufacturer}, entry.name, "");
}

} // namespace Vesk::Audio::AUHost
