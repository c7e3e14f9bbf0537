#pragma once

#include <string>

#include "audio/pluginhost/common/IPluginPresetFiles.h"

namespace Vesk::Audio::PluginHost {

// A hosted format's preset file object (".fxp" and ".fxb", ".vstpreset", ".aupreset") as the
// slot menu's "Load Preset..." and "Save Preset As..." use it: TFile gives GetFilter,
// GetDefaultFolder, Load and Save. The file object is not owned and must outlive this. Main
// thread.
template <class TFile>
class THostedPresetFiles final : public IPluginPresetFiles {
public:
    explicit THostedPresetFiles(TFile& file) : m_file(file) {}

    const char* GetFileTypes() const override { return m_file.GetFilter(); }
    std::string GetDefaultFolder() const override { return m_file.GetDefaultFolder(); }
    bool LoadFile(const char* path) override { return m_file.Load(path); }
    bool SaveFile(const char* path) override { return m_file.Save(path); }

private:
    TFile& m_file;
};

} // namespace Vesk::Audio::PluginHost
