#pragma once

#include <atomic>

#include "audio/plugin/CParamAdapter.h"
#include "audio/plugin/ParamPositionFunctions.h"
#include "framework/core/events/TCommand.h"
#include "platform/audiounit/CAUBase.h"

namespace VeskExt::AUPlugin {

// One core parameter as an Audio Unit parameter (global scope, element 0): the unit's stored
// value is the parameter's position (0 to 1), kept in step with every change of the core; inside
// an edit gesture the host's listeners also hear of each change, and of the gesture itself.
// Values the host sets reach the core without an echo. Any thread (the render thread for output
// parameters after each block). The plug keeps one list of them, inputs then outputs: the
// `CAUParamsAdapter` and `CConstAUParamsAdapter` of the product's design.
class CAUParamAdapter {
public:
    using CParam = Vesk::Audio::Plugin::CParamAdapter;

    // Set-up: wraps param (not owned; it must outlive the adapter) as parameter id of unit.
    CAUParamAdapter(CParam& param, Vesk::Platform::AU::CAUBase& unit, Vesk::Platform::AU::AudioUnitParameterID id);
    ~CAUParamAdapter();
    CAUParamAdapter(const CAUParamAdapter&) = delete;
    CAUParamAdapter& operator=(const CAUParamAdapter&) = delete;

    // The host's position: nothing when the current value already has it, else the core's value
    // follows (the unit's store already holds it).
    void SetFromHost(double position);
    [[nodiscard]] double ToPosition(double value) const;
    [[nodiscard]] double ToValue(double position) const;
    [[nodiscard]] double GetPosition() const { return ToPosition(m_param.GetValue()); }
    [[nodiscard]] CParam& GetParam() { return m_param; }
    [[nodiscard]] const CParam& GetParam() const { return m_param; }
    [[nodiscard]] Vesk::Platform::AU::AudioUnitParameterID GetId() const { return m_id; }
    // Writes the current position into the unit's store.
    void StorePosition();
    // Set-up: whether the host's listeners are told (on from construction).
    void SetNotificationsOn(bool on) { m_notify.store(on); }

    // Any thread: the wrapped parameter's gesture began or ended (the core processor's
    // notices tell of it through the owner's relay).
    void OnBeginCapture();
    void OnEndCapture();
    // Any thread: the wrapped parameter's value changed (not by the host's own set).
    void OnValueChanged();

private:
    void Notify(uint32_t eventType) const;

    CParam& m_param;
    Vesk::Platform::AU::CAUBase& m_unit;
    Vesk::Platform::AU::AudioUnitParameterID m_id;
    Vesk::Audio::Plugin::CMIDIRange m_range;
    std::atomic<bool> m_notify{true};
    std::atomic<bool> m_capturing{false};
};

} // namespace VeskExt::AUPlugin
