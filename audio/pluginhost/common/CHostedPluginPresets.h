#pragma once

#include <memory>
#include <vector>

#include "audio/pluginhost/common/IHostedPluginPresets.h"
#include "audio/pluginhost/common/THostedPreset.h"
#include "audio/pluginhost/common/THostedPresetFiles.h"

namespace Vesk::Audio::PluginHost {

// The slot menu's face of a hosted plug-in's presets, for the format adapters to derive from: the
// adapter hands over its own presets and its preset file object once it has built them (they
// must live as long as the adapter, or until ClearHostedPresets), and the one file object serves
// both loading and saving. Main thread.
class CHostedPluginPresets : public IHostedPluginPresets {
public:
    [[nodiscard]] int GetPresetCount() const override { return static_cast<int>(m_presets.size()); }
    [[nodiscard]] Plugin::IPreset* GetPreset(int index) override;
    [[nodiscard]] IPluginPresetFiles* GetPresetFileLoader() override { return m_files.get(); }
    [[nodiscard]] IPluginPresetFiles* GetPresetFileSaver() override { return m_files.get(); }

protected:
    template <class TPreset>
    void AddHostedPreset(TPreset& preset)
    {
        m_presets.push_back(std::make_unique<THostedPreset<TPreset>>(preset));
    }
    template <class TFile>
    void SetHostedPresetFile(TFile& file)
    {
        m_files = std::make_unique<THostedPresetFiles<TFile>>(file);
    }
    // Before the adapter lets its presets and file object go.
    void ClearHostedPresets();

private:
    std::vector<std::unique_ptr<Plugin::IPreset>> m_presets;
    std::unique_ptr<IPluginPresetFiles> m_files;
};

} // namespace Vesk::Audio::PluginHost
