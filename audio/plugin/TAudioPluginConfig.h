#pragma once

#include <type_traits>

#include "audio/plugin/CAudioPluginDefaultSettings.h"
#include "audio/plugin/IPackageInfo.h"
#include "audio/plugin/IStaticSettings.h"

namespace Vesk::Audio::Plugin {

// The static settings of a plug-in over the path class P: the paths built from the package
// information (folders created where P creates them) and the global settings over them, loaded
// once by the first Init. Main thread.
template <class P>
class TAudioPluginConfig : public IStaticSettings {
public:
    explicit TAudioPluginConfig(const IPackageInfo* info) : m_paths(MakePaths(info)), m_settings(m_paths) {}
    TAudioPluginConfig(const TAudioPluginConfig&) = delete;
    TAudioPluginConfig& operator=(const TAudioPluginConfig&) = delete;
    ~TAudioPluginConfig() override = default;

    void Init(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
              const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs) override
    {
        if (m_initialised)
            return;
        m_settings.SetParamsInfo(inputs, outputs);
        m_settings.Load();
        m_initialised = true;
    }
    CAudioPluginDefaultSettings& GetDefaultSettings() override { return m_settings; }
    const IAudioPluginDataPath& GetPaths() const override { return m_paths; }

private:
    static P MakePaths(const IPackageInfo* info)
    {
        if constexpr (std::is_constructible_v<P, const IPackageInfo*, bool>)
            return P(info, true);
        else
            return P(info);
    }

    P m_paths;
    CAudioPluginDefaultSettings m_settings;
    bool m_initialised = false;
};

} // namespace Vesk::Audio::Plugin
