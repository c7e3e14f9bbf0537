#pragma once
// Presets of the program's mixer written as the program writes them, for tests that start the
// program with a preset on its command line: the product's plug-in core made in this process, the
// named parameters set (plain values), optionally more done to it, and the preset saved. Header-
// only; for the program's suites (they link the application and the product).
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "apps/standalone/CPluginApplication.h"
#include "audio/plugin/CAudioPluginInternals.h"
#include "audio/plugin/IAudioPlugin.h"
#include "product/entry/ProductEntry.h"

namespace Vesk::TestSupport::Standalone {

// Sets the named parameters to their values (plain, not normalised); answers how many it found.
inline int SetNamedParams(Audio::Plugin::IAudioProcessor::CParamsVector& params, const std::map<std::string, double>& values)
{
    int set = 0;
    for (int i = 0; i < params.GetCount(); ++i) {
        const auto found = values.find(params.GetAt(i).GetInfo().GetName());
        if (found != values.end()) {
            params.GetAt(i).SetValue(found->second);
            ++set;
        }
    }
    return set;
}

// The mixer with every named parameter set, then what more does (when given), saved at path;
// false when a name is unknown, more fails or the file cannot be written.
inline bool WriteMixerPreset(const std::string& path, const std::map<std::string, double>& values,
                             const std::function<bool(Audio::Plugin::CAudioPluginFromCore&)>& more = {})
{
    if (!ProductEntry::RegisterProductFactory())
        return false;
    const Audio::Plugin::CPackageInfo packageInfo(ProductEntry::GetPackageInfo());
    auto core = std::make_unique<Audio::Plugin::CAudioPluginFromCore>(new Audio::Plugin::CAudioPluginInternals(
        VeskExt::StandAlonePlugin::CPluginApplication::MakeDescription(packageInfo, nullptr), "App"));
    if (SetNamedParams(*core->GetProcessor()->GetParams(), values) != static_cast<int>(values.size()))
        return false;
    if (more && !more(*core))
        return false;
    return core->GetInternals().SavePresetFile(path.c_str(), "Init");
}

} // namespace Vesk::TestSupport::Standalone
