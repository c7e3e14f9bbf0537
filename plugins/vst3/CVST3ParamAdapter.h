#pragma once

#include <atomic>

#include "audio/plugin/CParamAdapter.h"
#include "audio/plugin/ParamPositionFunctions.h"
#include "audio/pluginhost/vst3/IThreadUpdateNotifier.h"
#include "framework/core/events/TCommand.h"
#include "platform/vst3/Vst3Controller.h"

namespace VeskExt::VST3Plugin {

// One core parameter as the host sees it: a fixed identifier and a normalised value. Edits of
// the core (value changes and gestures of the wrapped parameter, told by the controller) reach
// the host's component
// handler, at once on the update thread and through pending flags and a requested flush
// elsewhere; values from the host reach the core without an echo. Output parameters keep their
// value for the host to read, and while automated they reach the host as an edit that stays
// open, one value after the other. The controller keeps one list of them, inputs then outputs:
// the `CVST3ParamsAdapter` and `CConstVST3ParamsAdapter` of the product's design.
class CVST3ParamAdapter {
public:
    using CParam = Vesk::Audio::Plugin::CParamAdapter;

    // Set-up: wraps param (not owned; it must outlive the adapter).
    CVST3ParamAdapter(CParam& param, Steinberg::Vst::ParamID id, bool output);
    ~CVST3ParamAdapter();
    CVST3ParamAdapter(const CVST3ParamAdapter&) = delete;
    CVST3ParamAdapter& operator=(const CVST3ParamAdapter&) = delete;

    // Main thread: the host's handler (not counted here) and the notifier; both null detach.
    void SetHandler(Steinberg::Vst::IComponentHandler* handler, Vesk::Audio::VST3Host::IThreadUpdateNotifier* notifier);

    // Any thread (the audio thread for parameter changes of a block).
    void SetNormalizedFromHost(double normalized);
    [[nodiscard]] double GetNormalized() const { return m_normalized.load(); }
    // The position of the core parameter's value when the adapter was made: the value a fresh
    // instance starts from, so the default a host reads (and writes back when it restores a project).
    [[nodiscard]] double GetInitialNormalized() const { return m_initialNormalized; }
    [[nodiscard]] double ToNormalized(double plain) const;
    [[nodiscard]] double ToPlain(double normalized) const;
    [[nodiscard]] Steinberg::Vst::ParamID GetId() const { return m_id; }
    [[nodiscard]] CParam& GetParam() { return m_param; }
    [[nodiscard]] bool IsOutput() const { return m_output; }
    // Audio thread (each block): whether an output parameter's changes reach the host as
    // automation (its MIDI controller setting's "automationEnabled"). Turning it off ends the edit
    // it holds open. Nothing for an input parameter.
    void SetAutomated(bool automated);

    // Any thread: the wrapped parameter's gesture began or ended (the processor's notices, through
    // the controller; an automated output also opens and ends its own edit).
    void OnBeginCapture();
    void OnEndCapture();
    // Any thread: the wrapped parameter's value changed (not by the host's own set).
    void OnValueChanged();

    // Update thread: the pending notifications, in three passes over a collection.
    void FlushBegin();
    void FlushPerform();
    void FlushEnd();

private:
    [[nodiscard]] bool OnUpdateThread() const { return m_notifier == nullptr || m_notifier->IsUpdateThread(); }
    // Whether the parameter's edits go to the host: inputs always, outputs while automated.
    [[nodiscard]] bool ReachesHost() const { return !m_output || m_automated.load() != 0; }

    CParam& m_param;
    Steinberg::Vst::ParamID m_id;
    bool m_output;
    // The bounds of the range the normalised value maps onto (the parameter's when the adapter
    // was made); the range has no response curve, so only they are kept of it.
    double m_min;
    double m_max;
    std::atomic<Steinberg::Vst::IComponentHandler*> m_handler{nullptr};
    Vesk::Audio::VST3Host::IThreadUpdateNotifier* m_notifier = nullptr;
    std::atomic<int32_t> m_valuePending{0};
    std::atomic<int32_t> m_editPending{0};
    std::atomic<int32_t> m_capturing{0};
    std::atomic<int32_t> m_automated{0};
    std::atomic<double> m_normalized{0.0};
    double m_initialNormalized = 0.0;
    // Whether beginEdit went to the host without its endEdit yet (update thread).
    bool m_hostEditOpen = false;
};

} // namespace VeskExt::VST3Plugin
