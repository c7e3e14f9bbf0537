#pragma once

#include <string>

#include "audio/plugin/presets/IPreset.h"

namespace Vesk::Audio::Plugin {

class CPluginPresets;

// A preset file found by the presets manager: its path, its name (the file name without its
// extension) and its global index among the plug-in's presets. Loading goes through the presets
// that own it. Main thread.
class CXMLPresetFile : public IPreset {
public:
    // A null owner: loading fails.
    CXMLPresetFile(CPluginPresets* owner, const char* path, int globalIndex = -1);
    ~CXMLPresetFile() override = default;

    const char* GetName() const override { return m_name.c_str(); }
    [[nodiscard]] bool Load() override { return Load(nullptr); }
    [[nodiscard]] bool Load(const char* context) override;

    [[nodiscard]] const std::string& GetPath() const { return m_path; }
    [[nodiscard]] int GetGlobalIndex() const { return m_globalIndex; }
    // The global index and the path; the name follows the path.
    void SetPath(int globalIndex, const char* path);

private:
    CPluginPresets* m_owner;
    std::string m_path;
    std::string m_name;
    int m_globalIndex = -1;
};

} // namespace Vesk::Audio::Plugin
