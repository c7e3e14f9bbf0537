#pragma once

#include <utility>

#include "product/effects/CSharedAudioPluginFactoryBase.h"

namespace Vesk::Audio::Plugin {

// The factory of one built-in effect: TFilter built from a copy of its config (a channel count
// or a construction record, passed to the constructor as it is) for every plug-in created.
// TConfig void: the filter is built without arguments.
template <class TFilter, class TConfig>
class SharedAudioPluginFactory final : public CSharedAudioPluginFactoryBase {
public:
    // Main thread.
    SharedAudioPluginFactory(const char* classId, const IPackageInfo& packageInfo, TConfig config, int internalsFlags)
        : CSharedAudioPluginFactoryBase(classId, packageInfo, internalsFlags), m_config(std::move(config))
    {
    }

    [[nodiscard]] const TConfig& GetConfig() const { return m_config; }

protected:
    DSP::IFilter* MakeFilter() const override { return new TFilter(m_config); }

private:
    const TConfig m_config;
};

template <class TFilter>
class SharedAudioPluginFactory<TFilter, void> final : public CSharedAudioPluginFactoryBase {
public:
    // Main thread.
    SharedAudioPluginFactory(const char* classId, const IPackageInfo& packageInfo, int internalsFlags)
        : CSharedAudioPluginFactoryBase(classId, packageInfo, internalsFlags)
    {
    }

protected:
    DSP::IFilter* MakeFilter() const override { return new TFilter(); }
};

} // namespace Vesk::Audio::Plugin
