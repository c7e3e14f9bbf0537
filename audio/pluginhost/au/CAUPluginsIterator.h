#pragma once

#include <vector>

#include "audio/pluginhost/au/AUComponents.h"
#include "audio/pluginhost/au/CAUPluginPropertyValueFactory.h"
#include "audio/pluginhost/common/SelectShellPlugin.h"

namespace Vesk::Audio::AUHost {

// Every registered component of a hosted type, in the registry's order (the scanner's list).
// Main thread.
class CAUPluginsIterator : public PluginHost::PluginFactoriesIterator {
public:
    bool IsEnd() const override { return m_component == nullptr; }
    void Reset() override { m_component = nullptr; }
    void First() override;
    void Next() override;
    PluginHost::IAudioPluginPropertyValueFactory* const& GetValue() const override { return m_current; }

private:
    Platform::AU::AudioComponent m_component = nullptr;
    CAUPluginPropertyValueFactory m_factory;
    PluginHost::IAudioPluginPropertyValueFactory* m_current = &m_factory;
};

// The components one bundle lists (a bundle the user opened or dropped). Main thread.
class CAUPluginFileIterator : public PluginHost::PluginFactoriesIterator {
public:
    explicit CAUPluginFileIterator(std::string path) : m_path(std::move(path)) {}
    bool IsEnd() const override { return m_index < 0; }
    void Reset() override { m_index = -1; }
    void First() override;
    void Next() override;
    PluginHost::IAudioPluginPropertyValueFactory* const& GetValue() const override { return m_current; }

private:
    std::string m_path;
    std::vector<AUComponentEntry> m_entries;
    int m_index = -1;
    CAUPluginPropertyValueFactory m_factory;
    PluginHost::IAudioPluginPropertyValueFactory* m_current = &m_factory;
};

} // namespace Vesk::Audio::AUHost
