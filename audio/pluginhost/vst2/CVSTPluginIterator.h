#pragma once

#include <memory>
#include <string>

#include "audio/pluginhost/common/IPluginFileIterator.h"
#include "audio/pluginhost/common/PluginFormats.h"
#include "audio/pluginhost/common/SelectShellPlugin.h"
#include "audio/pluginhost/vst2/CVSTPluginPropertyValueFactory.h"
#include "audio/pluginhost/vst2/CVSTShellIterator.h"

namespace Vesk::Audio::VSTHost {

// The plug-ins of one VST 2 file for the scanner, in the shell iterator's order. The scanner's
// thread.
class CVSTPluginIterator : public PluginHost::IPluginFileIterator {
public:
    explicit CVSTPluginIterator(std::string path) : m_path(path), m_shell(std::move(path)) {}

    void First() override;
    void Next() override;
    [[nodiscard]] bool IsEnd() const override { return m_shell.IsEnd(); }
    const PluginHost::IAudioPluginPropertyValueFactory& GetValue() const override { return m_current; }
    // At the end, the file released; First starts again.
    void Reset() { m_shell.Reset(); }

private:
    void Refresh();

    std::string m_path;
    CVSTShellIterator m_shell;
    CVSTPluginPropertyValueFactory m_current;
};

// The same plug-ins as the shell choice lists them (the loader of opened and dropped files).
class CVSTPluginFactoriesIterator : public PluginHost::PluginFactoriesIterator {
public:
    explicit CVSTPluginFactoriesIterator(std::string path) : m_plugins(std::move(path)) {}

    bool IsEnd() const override { return m_plugins.IsEnd(); }
    // At the end, the file released; First starts again.
    void Reset() override { m_plugins.Reset(); }
    void First() override { m_plugins.First(); }
    void Next() override { m_plugins.Next(); }
    PluginHost::IAudioPluginPropertyValueFactory* const& GetValue() const override;

private:
    CVSTPluginIterator m_plugins;
    mutable PluginHost::IAudioPluginPropertyValueFactory* m_current = nullptr;
};

// The VST format with its default folders, opening files through CVSTPluginIterator.
[[nodiscard]] PluginHost::SPluginFormat MakeVSTScanFormat();

} // namespace Vesk::Audio::VSTHost
