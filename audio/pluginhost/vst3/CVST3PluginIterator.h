#pragma once

#include <string>

#include "audio/pluginhost/common/SelectShellPlugin.h"
#include "audio/pluginhost/vst3/CVST3PluginPropertyValueFactory.h"
#include "audio/pluginhost/vst3/CVST3ShellIterator.h"

namespace Vesk::Audio::VST3Host {

// The audio-module classes of one VST3 bundle as factories, in the module's order (the loader's
// and the scanner's list). First loads the module; Reset lets it go. The thread that uses it.
class CVST3PluginIterator : public PluginHost::PluginFactoriesIterator {
public:
    explicit CVST3PluginIterator(std::string path) : m_path(path), m_shell(std::move(path)) {}

    bool IsEnd() const override { return m_shell.IsEnd(); }
    void Reset() override { m_shell.Reset(); }
    void First() override;
    void Next() override;
    PluginHost::IAudioPluginPropertyValueFactory* const& GetValue() const override { return m_current; }
    // The current class's factory.
    [[nodiscard]] const CVST3PluginPropertyValueFactory& GetFactory() const { return m_factory; }

private:
    void Refresh();

    std::string m_path;
    CVST3ShellIterator m_shell;
    CVST3PluginPropertyValueFactory m_factory;
    PluginHost::IAudioPluginPropertyValueFactory* m_current = &m_factory;
};

} // namespace Vesk::Audio::VST3Host
