/*
 * Provides a plug-in with a chosen number of parameters and presets for menu code to list and
 * load. The plug-in object is also its own presets interface, and its processor hands out the
 * parameter list. Both lists are filled in the constructors, and their members are public so that
 * tests can read values and load counts directly.
 */
#pragma once
// A fake hosted plug-in for the slot menu's tests and bench: parameters named "P0", "P1", ...
// and presets named "Preset 0", ..., each counting its loads.
#include <memory>
#include <string>
#include <vector>

#include "audio/plugin/presets/IPreset.h"
#include "audio/pluginhost/common/IHostedPluginPresets.h"
#include "audio/pluginhost/common/IPluginPresetFiles.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "tests/support/plugin/CFakeHostedPlugin.h"

namespace Vesk::TestSupport {

class CMenuTestPreset : public Audio::Plugin::IPreset {
public:
    explicit CMenuTestPreset(std::string name) : m_name(std::move(name)) {}
    const char* GetName() const override { return m_name.c_str(); }
    bool Load() override
    {
        ++loads;
        return true;
    }
    // Ignores its argument and goes through the other overload, so both kinds of load add to the
    // same counter.
    bool Load(const char*) override { return Load(); }
    int loads = 0;

private:
    std::string m_name;
};

// A fake plug-in with parameters named "P0", "P1", ... and presets named "Preset 0", ...
class CMenuTestPlugin : public CFakeAudioPlugin, public Audio::PluginHost::IHostedPluginPresets {
public:
    // GetAt does no range check, so callers must keep the index between 0 and GetCount() - 1.
    class CParams : public Audio::Plugin::IAudioProcessor::CParamsVector {
    public:
        int GetCount() const override { return static_cast<int>(params.size()); }
        const DataModel::ICaptureParam& GetAt(int index) const override { return *params[static_cast<std::size_t>(index)]; }
        DataModel::ICaptureParam& GetAt(int index) override { return *params[static_cast<std::size_t>(index)]; }
        // Held by pointer, so a parameter keeps its address when the vector grows.
        std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> params;
    };
    class CProcessor : public CFakeAudioProcessor {
    public:
        explicit CProcessor(int count) : CFakeAudioProcessor(2, 2)
        {
            for (int i = 0; i < count; ++i) {
                list.params.push_back(std::make_unique<DataModel::Objects::CCaptureParam>());
                list.params.back()->GetInfoRecord().SetName(("P" + std::to_string(i)).c_str());
                // Gives each parameter an upper bound of 1.0.
                list.params.back()->GetInfoRecord().SetMax(1.0);
            }
        }
        CParamsVector* GetParams() override { return &list; }
        CParams list;
    };

    CMenuTestPlugin(int params, int presets) : CFakeAudioPlugin(2, 2), withParams(params)
    {
        offersStateEvents = false;
        for (int i = 0; i < presets; ++i)
            presetList.push_back(std::make_unique<CMenuTestPreset>("Preset " + std::to_string(i)));
    }
    // Returns the processor with the parameter list in place of the one the base class would give.
    Audio::Plugin::IAudioProcessor* GetProcessor() override { return &withParams; }
    int GetPresetCount() const override { return static_cast<int>(presetList.size()); }
    // Out-of-range indexes give null: with 3 presets, 0 to 2 return a preset, while -1 and 3 do
    // not. The plug-in keeps ownership.
    Audio::Plugin::IPreset* GetPreset(int index) override
    {
        return index >= 0 && index < GetPresetCount() ? presetList[static_cast<std::size_t>(index)].get() : nullptr;
    }
    // Loader and saver are the same object, so a test offers both or neither.
    Audio::PluginHost::IPluginPresetFiles* GetPresetFileLoader() override { return presetFiles.get(); }
    Audio::PluginHost::IPluginPresetFiles* GetPresetFileSaver() override { return presetFiles.get(); }

    CProcessor withParams;
    std::vector<std::unique_ptr<CMenuTestPreset>> presetList;
    // Null unless a test offers preset files.
    std::unique_ptr<Audio::PluginHost::IPluginPresetFiles> presetFiles;
};

} // namespace Vesk::TestSupport
