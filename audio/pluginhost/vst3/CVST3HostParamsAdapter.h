#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "audio/plugin/IAudioProcessor.h"
#include "audio/pluginhost/vst3/CVST3HostParamAdapter.h"

namespace Vesk::Audio::VST3Host {

// The parameters of a hosted VST3 plug-in: every parameter's normalised value (what the audio
// thread sends), its identifier, look-ups by identifier, and one Lumbra parameter each. Only the
// parameters up to the last automatable one are offered to Lumbra (GetCount); the others are
// still sent and kept. Values may be read and written from any thread; building and Detach are
// set-up calls.
class CVST3HostParamsAdapter : public Plugin::IAudioProcessor::CParamsVector {
public:
    using CParam = DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>;
    // The most parameters a plug-in may declare; a plug-in claiming more is refused.
    static constexpr Steinberg::int32 kMaxParameters = 100000;

    CVST3HostParamsAdapter() = default;
    ~CVST3HostParamsAdapter() override;
    CVST3HostParamsAdapter(const CVST3HostParamsAdapter&) = delete;
    CVST3HostParamsAdapter& operator=(const CVST3HostParamsAdapter&) = delete;

    // Set-up only: reads the controller's parameters (nothing without a controller). False when
    // the plug-in declares an impossible number of them.
    [[nodiscard]] bool Build(Steinberg::Vst::IEditController* controller, IThreadUpdateNotifier* notifier);

    // The exposed parameters. Any thread.
    int GetCount() const override { return m_exposed; }
    CParam& GetAt(int index) override { return *m_params[static_cast<size_t>(index)]; }
    const CParam& GetAt(int index) const override { return *m_params[static_cast<size_t>(index)]; }

    // Every parameter of the plug-in. Any thread.
    [[nodiscard]] int GetPluginCount() const { return static_cast<int>(m_params.size()); }
    [[nodiscard]] CVST3HostParamAdapter& GetParam(int index) { return *m_params[static_cast<size_t>(index)]; }
    [[nodiscard]] double GetNormalized(int index) const
    {
        return m_values[static_cast<size_t>(index)].load(std::memory_order_relaxed);
    }
    [[nodiscard]] Steinberg::Vst::ParamID GetId(int index) const { return m_ids[static_cast<size_t>(index)]; }
    // Any thread: grows with every store of a value; the audio thread reads it before the values
    // and skips their scan while it stands still.
    [[nodiscard]] uint64_t GetChangeCount() const { return m_changes.load(std::memory_order_acquire); }
    // Index of the parameter with this identifier among all (or the automatable) parameters; -1.
    [[nodiscard]] int FindIndex(Steinberg::Vst::ParamID id) const;
    [[nodiscard]] int FindAutomatableIndex(Steinberg::Vst::ParamID id) const;

    // Any thread: a value the plug-in set itself (its controller already holds it).
    void ApplyPluginEdit(Steinberg::Vst::ParamID id, double normalized);
    // Set-up only: takes every value from the controller.
    void ReloadFromController(Steinberg::Vst::IEditController* controller);
    // Update thread.
    void WritePendingToController();
    // Set-up only.
    void Detach();

private:
    std::unique_ptr<std::atomic<double>[]> m_values;
    std::vector<Steinberg::Vst::ParamID> m_ids;
    std::map<Steinberg::Vst::ParamID, int> m_all;
    std::map<Steinberg::Vst::ParamID, int> m_automatable;
    std::vector<std::unique_ptr<CVST3HostParamAdapter>> m_params;
    int m_exposed = 0;
    std::atomic<uint64_t> m_changes{0};
};

} // namespace Vesk::Audio::VST3Host
