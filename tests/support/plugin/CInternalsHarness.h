#pragma once
// Plug-in internals around a DSP core for tests: fake timers, model thread and clock, static
// settings over fake data paths (the test chooses the preset folders), and the face's parameters
// bound to the internals.

#include <memory>

#include "audio/plugin/CAudioPluginDefaultSettings.h"
#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/datamodel/CFakeClock.h"
#include "tests/support/plugin/CFakeDataPaths.h"

namespace Vesk::TestSupport {

// Static settings whose global settings are never loaded from or saved to a file.
class CTestPluginConfig : public Audio::Plugin::IStaticSettings {
public:
    void Init(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
              const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs) override
    {
        settings.SetParamsInfo(inputs, outputs);
    }
    Audio::Plugin::CAudioPluginDefaultSettings& GetDefaultSettings() override { return settings; }
    const Audio::Plugin::IAudioPluginDataPath& GetPaths() const override { return paths; }

    CFakeDataPaths paths;
    Audio::Plugin::CAudioPluginDefaultSettings settings{paths};
};

struct CInternalsHarness {
    CTestPluginConfig config;
    CFakeTimerProvider timers;
    CQueueInvoker modelThread;
    CFakeClock clock;
    std::unique_ptr<Audio::Plugin::CAudioPluginInternalsBase> internals;
    std::unique_ptr<Audio::Plugin::CMTCaptureParams> params;

    CInternalsHarness() = default;
    CInternalsHarness(const CInternalsHarness&) = delete;
    CInternalsHarness& operator=(const CInternalsHarness&) = delete;
    ~CInternalsHarness() { Destroy(); }

    // Takes the record's DSP core; the host update (may be null) runs when a state load changed the
    // DSP core's state.
    Audio::Plugin::CAudioPluginInternalsBase& Build(const Audio::Plugin::CAudioPluginCreationRecord& record,
                                                    const char* name = "App", Core::ICommand* hostUpdate = nullptr)
    {
        Audio::Plugin::CAudioPluginInternalsServices services;
        services.timers = &timers;
        services.modelThread = &modelThread;
        services.clock = &clock;
        internals = std::make_unique<Audio::Plugin::CAudioPluginInternalsBase>(record, config, name, services);
        const auto& infos = internals->GetInputParamsInfo();
        params = std::make_unique<Audio::Plugin::CMTCaptureParams>(infos.GetCount());
        for (int i = 0; i < infos.GetCount(); ++i) {
            params->GetVector()[i].GetInfoRecord().CopyFrom(infos.GetAt(i));
            params->GetVector()[i].SetValue(infos.GetAt(i).GetDefault());
        }
        internals->BindDSPObjects(*params, nullptr, hostUpdate, nullptr);
        return *internals;
    }
    void Destroy()
    {
        if (internals)
            internals->DisconnectAll();
        internals.reset();
    }
    // Input parameter i (0 "Bypass").
    [[nodiscard]] double Param(int i) const { return params->GetVector()[i].GetValue(); }
    void SetParam(int i, double value) { params->GetVector()[i].SetValue(value); }
};

} // namespace Vesk::TestSupport
