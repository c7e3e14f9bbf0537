#pragma once

#include <atomic>

#include "audio/plugin/CParamAdapter.h"
#include "audio/plugin/ParamPositionFunctions.h"
#include "framework/core/events/TCommand.h"
#include "plugins/vst2/IVSTParamHost.h"

namespace VeskExt::VSTPlugin {

// One core parameter as a VST 2 host sees it: an index and a normalised value. Edit gestures of
// the core on an input parameter (and its value changes inside them) reach the host as begin
// edit, automation and end edit: at once when the host may be called from the calling thread,
// else through pending flags and a requested flush. Values the host sets reach the core without
// an echo. Output parameters keep their value for the host to read; one whose automation is on
// opens a gesture of its own at its first change and sends each change as automation, until the
// plug-in ends it (at suspend). The plug keeps one list of them, inputs then outputs: the
// `CVSTParamsAdapter` and `CConstVSTParamsAdapter` of the product's design.
class CVSTParamAdapter {
public:
    using CParam = Vesk::Audio::Plugin::CParamAdapter;

    // Set-up: wraps param (not owned; it must outlive the adapter). outputIndex: the index among
    // the output parameters (-1 for an input).
    CVSTParamAdapter(CParam& param, int32_t index, int32_t outputIndex);
    ~CVSTParamAdapter();
    CVSTParamAdapter(const CVSTParamAdapter&) = delete;
    CVSTParamAdapter& operator=(const CVSTParamAdapter&) = delete;

    // Main thread: the host side (null detaches: no more host calls).
    void SetHost(IVSTParamHost* host);
    // Main thread: off while a state is being read (its changes are not the user's edits).
    void EnableHostNotification(bool enabled) { m_notify.store(enabled); }

    // Any thread (the audio thread for the host's parameter calls).
    void SetNormalizedFromHost(float normalized);
    [[nodiscard]] float GetNormalized() const { return static_cast<float>(m_normalized.load()); }
    [[nodiscard]] double ToNormalized(double plain) const;
    [[nodiscard]] double ToPlain(double normalized) const;
    [[nodiscard]] int32_t GetIndex() const { return m_index; }
    [[nodiscard]] CParam& GetParam() { return m_param; }
    [[nodiscard]] bool IsOutput() const { return m_outputIndex >= 0; }
    // Main thread: ends the gesture an automated output parameter opened.
    void EndOutputGesture();

    // Main thread: the pending notifications, in three passes over all adapters.
    void FlushBegin();
    void FlushPerform();
    void FlushEnd();

    // Any thread: the wrapped parameter's gesture began or ended (the core processor's
    // notices tell of it through the owner's relay).
    void OnBeginCapture();
    void OnEndCapture();
    // Any thread: the wrapped parameter's value changed (not by the host's own set).
    void OnValueChanged();

private:
    void OnOutputChanged(double normalized);
    void OpenGesture(IVSTParamHost& host);
    void CloseGesture(IVSTParamHost& host);
    // The host when it is to hear of the core's edits (an input parameter, attached, notifying).
    [[nodiscard]] IVSTParamHost* EditHost() const;

    CParam& m_param;
    int32_t m_index;
    int32_t m_outputIndex;
    // The bounds of the range the normalised value maps onto (the parameter's when the adapter
    // was made); the range has no response curve, so only they are kept of it.
    double m_min;
    double m_max;
    std::atomic<IVSTParamHost*> m_host{nullptr};
    std::atomic<bool> m_notify{true};
    std::atomic<int32_t> m_valuePending{0};
    std::atomic<int32_t> m_editPending{0};
    std::atomic<int32_t> m_capturing{0};
    std::atomic<double> m_normalized{0.0};
    // Whether beginEdit went to the host without its endEdit yet (host-safe thread).
    bool m_hostEditOpen = false;
};

} // namespace VeskExt::VSTPlugin
