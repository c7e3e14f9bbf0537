/*
 * Keeps a normalised copy of one parameter and carries changes between core and host. A host value
 * updates the copy first and then the core, quietly. A core change updates the copy and goes out
 * as automation only inside a gesture. When the host cannot be called, a pending flag is set
 * before the update is requested; FlushBegin, FlushPerform and FlushEnd must then run in that
 * order, so that the value lies between begin and end.
 */
#include "plugins/vst2/CVSTParamAdapter.h"

#include <cmath>

namespace VeskExt::VSTPlugin {

CVSTParamAdapter::CVSTParamAdapter(CParam& param, int32_t index, int32_t outputIndex)
    : m_param(param), m_index(index), m_outputIndex(outputIndex), m_min(param.GetInfo().GetMin()), m_max(param.GetInfo().GetMax())
{
    // The conversion uses m_min and m_max, which the initialiser list has already set.
    m_normalized.store(ToNormalized(m_param.GetValue()));
}

CVSTParamAdapter::~CVSTParamAdapter() = default;

void CVSTParamAdapter::SetHost(IVSTParamHost* host)
{
    m_host.store(host);
    // A newly attached host has seen no begin from this adapter, so it must not receive an end for
    // one.
    m_hostEditOpen = false;
}

double CVSTParamAdapter::ToNormalized(double plain) const
{
    return Vesk::Audio::Plugin::ParamValueToPosition(m_param.GetInfo(), Vesk::Audio::Plugin::CMIDIRange::Identity(m_min, m_max),
                                                     plain);
}

double CVSTParamAdapter::ToPlain(double normalized) const
{
    return Vesk::Audio::Plugin::ParamPositionToValue(m_param.GetInfo(), Vesk::Audio::Plugin::CMIDIRange::Identity(m_min, m_max),
                                                     normalized);
}

IVSTParamHost* CVSTParamAdapter::EditHost() const
{
    return IsOutput() || !m_notify.load() ? nullptr : m_host.load();
}

void CVSTParamAdapter::SetNormalizedFromHost(float normalized)
{
    if (IsOutput())
        return;
    // NaN would slip through the clamp below, as all its comparisons are false.
    if (!std::isfinite(normalized))
        return;
    normalized = normalized < 0.0f ? 0.0f : (normalized > 1.0f ? 1.0f : normalized);
    // A host that writes back the value it just read stops here, so the core keeps its exact value
    // and not one rounded through a float.
    if (normalized == GetNormalized())
        return;
    m_normalized.store(normalized);
    const double plain = ToPlain(normalized);
    // Two positions may give the same plain value; the copy then keeps the host's position and the
    // core is left alone.
    if (plain != m_param.GetValue())
        m_param.SetValueQuietly(plain);
}

void CVSTParamAdapter::OnValueChanged()
{
    const double normalized = ToNormalized(m_param.GetValue());
    m_normalized.store(normalized);
    if (IsOutput()) {
        OnOutputChanged(normalized);
        return;
    }
    // Outside a gesture the host reads the new value when it asks; inside one it is automation.
    IVSTParamHost* host = EditHost();
    if (host == nullptr || m_capturing.load() == 0)
        return;
    if (!host->CanNotifyHostNow()) {
        // Only the fact of a change is noted. Several changes before a flush reach the host as
        // one, with the latest value.
        m_valuePending.store(1);
        host->RequestAdapterUpdate();
        return;
    }
    // This call carries the newest value, so an older pending one need not be sent.
    m_valuePending.store(0);
    host->AutomateToHost(m_index, static_cast<float>(normalized));
}

void CVSTParamAdapter::OnOutputChanged(double normalized)
{
    IVSTParamHost* host = m_notify.load() ? m_host.load() : nullptr;
    if (host == nullptr || !host->IsOutputAutomated(m_outputIndex))
        return;
    // The exchange returns the old state, so only the first change opens the gesture; later ones
    // find 1.
    if (m_capturing.exchange(1) == 0)
        OpenGesture(*host);
    if (!host->CanNotifyHostNow()) {
        m_valuePending.store(1);
        host->RequestAdapterUpdate();
        return;
    }
    m_valuePending.store(0);
    host->AutomateToHost(m_index, static_cast<float>(normalized));
}

void CVSTParamAdapter::EndOutputGesture()
{
    if (!IsOutput() || m_capturing.exchange(0) == 0)
        return;
    // Uses m_host and not EditHost, which answers null for every output parameter.
    if (IVSTParamHost* host = m_host.load(); host != nullptr)
        CloseGesture(*host);
}

void CVSTParamAdapter::OpenGesture(IVSTParamHost& host)
{
    if (!host.CanNotifyHostNow()) {
        m_editPending.store(1);
        host.RequestAdapterUpdate();
        return;
    }
    m_editPending.store(0);
    m_hostEditOpen = true;
    host.BeginEditToHost(m_index);
}

void CVSTParamAdapter::CloseGesture(IVSTParamHost& host)
{
    if (!host.CanNotifyHostNow()) {
        m_editPending.store(1);
        host.RequestAdapterUpdate();
        return;
    }
    m_editPending.store(0);
    // An end is sent only for a begin the host has received.
    if (m_hostEditOpen) {
        m_hostEditOpen = false;
        host.EndEditToHost(m_index);
    }
}

void CVSTParamAdapter::OnBeginCapture()
{
    if (IsOutput() || m_capturing.exchange(1) != 0)
        return;
    if (IVSTParamHost* host = EditHost(); host != nullptr)
        OpenGesture(*host);
}

void CVSTParamAdapter::OnEndCapture()
{
    if (IsOutput() || m_capturing.exchange(0) == 0)
        return;
    if (IVSTParamHost* host = EditHost(); host != nullptr)
        CloseGesture(*host);
}

void CVSTParamAdapter::FlushBegin()
{
    IVSTParamHost* host = m_host.load();
    if (host == nullptr || m_hostEditOpen)
        return;
    const bool pending = m_editPending.exchange(0) != 0;
    // A gesture that began and ended before the flush is no longer capturing, but its pending flag
    // still opens it here. FlushEnd closes it in the same flush, so the host gets begin, value and
    // end.
    if (m_capturing.load() != 0 || pending) {
        m_hostEditOpen = true;
        host->BeginEditToHost(m_index);
    }
}

void CVSTParamAdapter::FlushPerform()
{
    IVSTParamHost* host = m_host.load();
    if (host != nullptr && m_valuePending.exchange(0) != 0)
        host->AutomateToHost(m_index, GetNormalized());
}

void CVSTParamAdapter::FlushEnd()
{
    IVSTParamHost* host = m_host.load();
    // While the gesture is still held it stays open across flushes.
    if (host != nullptr && m_hostEditOpen && m_capturing.load() == 0) {
        m_hostEditOpen = false;
        host->EndEditToHost(m_index);
    }
}

} // namespace VeskExt::VSTPlugin
