/*
 * Ties one core parameter to its host identifier and translates between plain values and positions
 * from 0 to 1. Host changes enter through SetNormalizedFromHost; core changes and gestures enter
 * through the On methods. On the update thread these call the handler at once; elsewhere they set
 * pending flags and request an update, which the three Flush methods answer in the order begin,
 * perform, end. m_capturing is the core's view of the gesture, m_hostEditOpen what the host has
 * been told.
 */
#include "plugins/vst3/CVST3ParamAdapter.h"

#include <cmath>

namespace VeskExt::VST3Plugin {

using namespace Steinberg;

CVST3ParamAdapter::CVST3ParamAdapter(CParam& param, Vst::ParamID id, bool output)
    : m_param(param), m_id(id), m_output(output), m_min(param.GetInfo().GetMin()), m_max(param.GetInfo().GetMax())
{
    m_initialNormalized = ToNormalized(m_param.GetValue());
    m_normalized.store(m_initialNormalized);
}

CVST3ParamAdapter::~CVST3ParamAdapter() = default;

void CVST3ParamAdapter::SetHandler(Vst::IComponentHandler* handler, Vesk::Audio::VST3Host::IThreadUpdateNotifier* notifier)
{
    m_notifier = handler != nullptr ? notifier : nullptr;
    m_handler.store(handler);
    // An edit opened with the former handler must not be ended on the new one.
    m_hostEditOpen = false;
}

double CVST3ParamAdapter::ToNormalized(double plain) const
{
    return Vesk::Audio::Plugin::ParamValueToPosition(m_param.GetInfo(), Vesk::Audio::Plugin::CMIDIRange::Identity(m_min, m_max),
                                                     plain);
}

double CVST3ParamAdapter::ToPlain(double normalized) const
{
    return Vesk::Audio::Plugin::ParamPositionToValue(m_param.GetInfo(), Vesk::Audio::Plugin::CMIDIRange::Identity(m_min, m_max),
                                                     normalized);
}

void CVST3ParamAdapter::SetNormalizedFromHost(double normalized)
{
    // NaN fails both comparisons of the clamp below and would pass through it, so it is refused
    // here.
    if (!std::isfinite(normalized))
        return;
    normalized = normalized < 0.0 ? 0.0 : (normalized > 1.0 ? 1.0 : normalized);
    if (normalized == m_normalized.load())
        return;
    m_normalized.store(normalized);
    const double plain = ToPlain(normalized);
    // Two positions may give the same plain value; the parameter is then left alone, though the
    // host's position is kept.
    if (plain != m_param.GetValue())
        m_param.SetValueQuietly(plain);
}

void CVST3ParamAdapter::SetAutomated(bool automated)
{
    if (!m_output || (m_automated.load() != 0) == automated)
        return;
    if (automated) {
        m_automated.store(1);
        return;
    }
    // Still automated here, so that the edit held open is ended.
    OnEndCapture();
    m_automated.store(0);
}

void CVST3ParamAdapter::OnValueChanged()
{
    const double normalized = ToNormalized(m_param.GetValue());
    // Stored before any handler test, so the host reads the present position even when it is not
    // notified.
    m_normalized.store(normalized);
    Vst::IComponentHandler* handler = m_handler.load();
    if (handler == nullptr || !ReachesHost())
        return;
    // An automated output's changes come inside one edit, opened by the first of them.
    if (m_output && m_capturing.load() == 0)
        OnBeginCapture();
    if (!OnUpdateThread()) {
        // Only a flag is queued, not the value: several changes before a flush become one
        // performEdit with the latest position.
        m_valuePending.store(1);
        m_notifier->RequestUpdate();
        return;
    }
    m_valuePending.store(0);
    (void)handler->performEdit(m_id, normalized);
}

void CVST3ParamAdapter::OnBeginCapture()
{
    if (m_capturing.exchange(1) != 0)
        return;
    Vst::IComponentHandler* handler = m_handler.load();
    if (handler == nullptr || !ReachesHost())
        return;
    if (!OnUpdateThread()) {
        // The flag remembers a gesture that begins and ends before the next flush, when
        // m_capturing is already back at 0.
        m_editPending.store(1);
        m_notifier->RequestUpdate();
        return;
    }
    m_editPending.store(0);
    m_hostEditOpen = true;
    (void)handler->beginEdit(m_id);
}

void CVST3ParamAdapter::OnEndCapture()
{
    if (m_capturing.exchange(0) == 0)
        return;
    Vst::IComponentHandler* handler = m_handler.load();
    if (handler == nullptr || !ReachesHost())
        return;
    if (!OnUpdateThread()) {
        m_editPending.store(1);
        m_notifier->RequestUpdate();
        return;
    }
    m_editPending.store(0);
    // A begin that did not reach the host gets no endEdit, which keeps the host's calls paired.
    if (m_hostEditOpen) {
        m_hostEditOpen = false;
        (void)handler->endEdit(m_id);
    }
}

void CVST3ParamAdapter::FlushBegin()
{
    Vst::IComponentHandler* handler = m_handler.load();
    if (handler == nullptr || m_hostEditOpen)
        return;
    const bool pending = m_editPending.exchange(0) != 0;
    if (m_capturing.load() != 0 || pending) {
        m_hostEditOpen = true;
        (void)handler->beginEdit(m_id);
    }
}

void CVST3ParamAdapter::FlushPerform()
{
    Vst::IComponentHandler* handler = m_handler.load();
    // The flag is cleared before the position is read, so a change arriving in between sets it
    // again and goes out with the next flush.
    if (handler != nullptr && m_valuePending.exchange(0) != 0)
        (void)handler->performEdit(m_id, m_normalized.load());
}

void CVST3ParamAdapter::FlushEnd()
{
    Vst::IComponentHandler* handler = m_handler.load();
    if (handler != nullptr && m_hostEditOpen && m_capturing.load() == 0) {
        m_hostEditOpen = false;
        (void)handler->endEdit(m_id);
    }
}

} // namespace VeskExt::VST3Plugin
