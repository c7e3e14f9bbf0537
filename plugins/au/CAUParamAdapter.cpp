/*
 * Keeps a unit's stored position and a core parameter's value in step in both directions. Host
 * moves enter through SetFromHost, which sets the core quietly; core changes enter through
 * OnValueChanged, which writes the store and, inside a gesture, tells the listeners. One atomic
 * flag, flipped by the begin and end calls, decides whether a change is announced.
 */
#include "plugins/au/CAUParamAdapter.h"

#include <cmath>

#include "platform/audiounit/AUEventListener.h"

namespace VeskExt::AUPlugin {

namespace AU = Vesk::Platform::AU;

namespace {
// No response curve: the parameter's own position mapping.
constexpr int kIdentityCurve = -1;
} // namespace

CAUParamAdapter::CAUParamAdapter(CParam& param, AU::CAUBase& unit, AU::AudioUnitParameterID id)
    : m_param(param), m_unit(unit), m_id(id),
      m_range(Vesk::Audio::Plugin::CMIDIRange::Make(kIdentityCurve, param.GetInfo().GetMin(), param.GetInfo().GetMax()))
{
}

CAUParamAdapter::~CAUParamAdapter() = default;

double CAUParamAdapter::ToPosition(double value) const
{
    return Vesk::Audio::Plugin::ParamValueToPosition(m_param.GetInfo(), m_range, value);
}

double CAUParamAdapter::ToValue(double position) const
{
    return Vesk::Audio::Plugin::ParamPositionToValue(m_param.GetInfo(), m_range, position);
}

void CAUParamAdapter::StorePosition()
{
    if (m_id < m_unit.GetParameterCount())
        m_unit.SetParameterValue(m_id, static_cast<AU::AudioUnitParameterValue>(GetPosition()));
}

void CAUParamAdapter::SetFromHost(double position)
{
    // NaN fails both comparisons of the clamp below and would pass through it, so it is turned
    // away first.
    if (!std::isfinite(position))
        return;
    position = position < 0.0 ? 0.0 : (position > 1.0 ? 1.0 : position);
    // Compared as floats, the precision of the unit's store: a position that went out rounded and
    // comes back unchanged must not nudge the core's double value.
    if (static_cast<float>(GetPosition()) == static_cast<float>(position))
        return;
    const double value = ToValue(position);
    if (value != m_param.GetValue())
        m_param.SetValueQuietly(value);
}

void CAUParamAdapter::Notify(uint32_t eventType) const
{
    if (!m_notify.load())
        return;
    AU::AudioUnitEvent event{};
    event.mEventType = eventType;
    event.mArgument.mParameter = AU::AudioUnitParameter{m_unit.GetComponentInstance(), m_id, AU::kAudioUnitScope_Global, 0};
    (void)AU::AUEventListenerNotify(nullptr, nullptr, &event);
}

void CAUParamAdapter::OnValueChanged()
{
    StorePosition();
    if (m_capturing.load())
        Notify(AU::kAudioUnitEvent_ParameterValueChange);
}

void CAUParamAdapter::OnBeginCapture()
{
    // The exchange lets one caller through, so repeated begins give the host a single begin
    // notice. OnEndCapture pairs with it in the same way.
    if (m_capturing.exchange(true))
        return;
    Notify(AU::kAudioUnitEvent_BeginParameterChangeGesture);
}

void CAUParamAdapter::OnEndCapture()
{
    if (!m_capturing.exchange(false))
        return;
    Notify(AU::kAudioUnitEvent_EndParameterChangeGesture);
}

} // namespace VeskExt::AUPlugin
