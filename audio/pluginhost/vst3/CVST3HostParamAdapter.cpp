/*
 * Presents a plug-in parameter in plain values while storing it normalised, with the plug-in's
 * controller doing the conversions. A host change goes to the shared slot first and then to the
 * controller, directly on the update thread or later through WritePendingToController. A plug-in
 * edit goes only to the slot, as it comes from the plug-in itself. Atomic flags keep change events
 * from nesting and pair the capture events.
 */
#include "audio/pluginhost/vst3/CVST3HostParamAdapter.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "audio/pluginhost/vst3/VST3Text.h"

namespace Vesk::Audio::VST3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;
using DataModel::Objects::IParamPositionMapper;
using DataModel::Objects::IParamValueToText;

namespace {

// The caller owns the new array; the extra byte carries the terminating zero.
char* CopyText(const std::string& text)
{
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Knobs move linearly in the plug-in's normalised space.
class CVST3PositionMapper : public IParamPositionMapper {
public:
    CVST3PositionMapper(IEditController* controller, ParamID id) : m_controller(controller), m_id(id) {}
    // A position is the normalised value itself, so it runs from 0 to 1 whatever the plain range.
    double ValueToPosition(double value) const override { return m_controller->plainParamToNormalized(m_id, value); }
    double PositionToValue(double position) const override { return m_controller->normalizedParamToPlain(m_id, position); }
    IParamPositionMapper* Clone() const override { return new CVST3PositionMapper(m_controller, m_id); }

private:
    // Held without a reference and shared by clones, so the controller must outlive each use of
    // them.
    IEditController* m_controller;
    ParamID m_id;
};

// The plug-in's own texts; a plain number when it gives none.
class CVST3ValueToText : public IParamValueToText {
public:
    CVST3ValueToText(IEditController* controller, ParamID id, uint32_t valueType)
        : m_controller(controller), m_id(id), m_valueType(valueType)
    {
    }
    char* ValueToText(double value) const override
    {
        String128 text{};
        // The controller formats normalised values, so the plain value is converted first.
        if (m_controller->getParamStringByValue(m_id, m_controller->plainParamToNormalized(m_id, value), text) == kResultOk)
            return CopyText(Utf16FieldToUtf8(text));
        char buffer[64];
        const bool whole = m_valueType == DataModel::Objects::kParamBoolean || m_valueType == DataModel::Objects::kParamInteger ||
                           m_valueType == DataModel::Objects::kParamTrigger;
        // Without a plug-in text, 2.5 reads "2.50" for a continuous parameter, and 3 reads "3" for
        // a stepped one.
        std::snprintf(buffer, sizeof(buffer), whole ? "%.0f" : "%.2f", value);
        // The number is written in the "C" form whatever the locale: the decimal point is a dot.
        if (char* comma = std::strchr(buffer, ','))
            *comma = '.';
        return CopyText(buffer);
    }
    bool TextToValue(const char* text, double& value) const override
    {
        String128 wide{};
        Utf8ToUtf16Field(text, wide, 128);
        ParamValue normalized = 0.0;
        // On failure value is left as the caller had it.
        if (m_controller->getParamValueByString(m_id, wide, normalized) != kResultOk)
            return false;
        value = m_controller->normalizedParamToPlain(m_id, normalized);
        return true;
    }
    IParamValueToText* Clone() const override { return new CVST3ValueToText(m_controller, m_id, m_valueType); }

private:
    IEditController* m_controller;
    ParamID m_id;
    uint32_t m_valueType;
};

// A step count of 1 means two states, hence boolean; 0 or less is continuous, and 2 or more gives
// an integer.
uint32_t ValueTypeOf(int32 stepCount)
{
    if (stepCount == 1)
        return DataModel::Objects::kParamBoolean;
    return stepCount <= 0 ? DataModel::Objects::kParamContinuous : DataModel::Objects::kParamInteger;
}

} // namespace

// The plain range is found by converting normalised 0 and 1, and the default likewise. The
// controller is called during construction, so it must not be null.
CVST3HostParamAdapter::CVST3HostParamAdapter(IEditController* controller, const ParameterInfo& info, std::atomic<double>* value,
                                             IThreadUpdateNotifier* notifier, std::atomic<uint64_t>* changes)
    : m_controller(controller), m_pluginInfo(info), m_value(value), m_changes(changes), m_notifier(notifier),
      m_info(ValueTypeOf(info.stepCount), Utf16FieldToUtf8(info.title).c_str(), Utf16FieldToUtf8(info.units).c_str(),
             Utf16FieldToUtf8(info.title).c_str(), new CVST3ValueToText(controller, info.id, ValueTypeOf(info.stepCount)),
             controller->normalizedParamToPlain(info.id, 0.0), controller->normalizedParamToPlain(info.id, 1.0),
             controller->normalizedParamToPlain(info.id, info.defaultNormalizedValue),
             new CVST3PositionMapper(controller, info.id))
{
}

CVST3HostParamAdapter::~CVST3HostParamAdapter() = default;

double CVST3HostParamAdapter::GetValue() const
{
    if (m_controller == nullptr)
        return 0.0;
    return m_controller->normalizedParamToPlain(m_pluginInfo.id, m_value->load(std::memory_order_relaxed));
}

void CVST3HostParamAdapter::SetValue(double value)
{
    if (m_controller == nullptr)
        return;
    const double normalized = m_controller->plainParamToNormalized(m_pluginInfo.id, value);
    // Compares with what the controller holds, so a listener that writes back an unchanged value
    // starts no new round of events.
    if (normalized == m_controller->getParamNormalized(m_pluginInfo.id))
        return;
    StoreAndForward(normalized);
    NotifyChanged();
}

void CVST3HostParamAdapter::SetValueQuietly(double value)
{
    if (m_controller == nullptr)
        return;
    StoreAndForward(m_controller->plainParamToNormalized(m_pluginInfo.id, value));
}

void CVST3HostParamAdapter::StoreAndForward(double normalized)
{
    // The value is stored before the counter rises with release order, so a reader that sees the
    // new count with acquire order also sees the value.
    m_value->store(normalized, std::memory_order_relaxed);
    if (m_changes != nullptr)
        m_changes->fetch_add(1, std::memory_order_release);
    if (m_notifier == nullptr || m_notifier->IsUpdateThread()) {
        // Cleared first, because this direct write makes an earlier request from another thread
        // redundant.
        m_pendingWrite.store(0, std::memory_order_release);
        m_controller->setParamNormalized(m_pluginInfo.id, normalized);
    } else {
        // The mark is set after the value and before the request, so the update thread finds both
        // in place. Several writes before the update collapse into one that carries the latest
        // value.
        m_pendingWrite.store(1, std::memory_order_release);
        m_notifier->RequestUpdate();
    }
}

void CVST3HostParamAdapter::ApplyPluginEdit(double normalized)
{
    if (m_value == nullptr)
        return;
    // No write to the controller is requested: the value came from the plug-in.
    m_value->store(normalized, std::memory_order_relaxed);
    if (m_changes != nullptr)
        m_changes->fetch_add(1, std::memory_order_release);
    NotifyChanged();
}

void CVST3HostParamAdapter::WritePendingToController()
{
    // The exchange takes the mark before the value is read, so a store that comes later sets it
    // again and is written by the next update.
    if (m_controller != nullptr && m_pendingWrite.exchange(0, std::memory_order_acq_rel) != 0)
        m_controller->setParamNormalized(m_pluginInfo.id, m_value->load(std::memory_order_relaxed));
}

void CVST3HostParamAdapter::Detach()
{
    // From here on reads give 0 and host writes return early, without calling the controller.
    m_controller = nullptr;
}

void CVST3HostParamAdapter::NotifyChanged()
{
    // A listener that changes the value again gets it stored but causes no nested event. The same
    // holds for a change from another thread while listeners are running.
    if (m_notifying.exchange(1, std::memory_order_acq_rel) != 0)
        return;
    m_changed.Notify();
    m_notifying.store(0, std::memory_order_release);
}

char* CVST3HostParamAdapter::GetValueText() const
{
    // The text is still allocated here, so the caller frees it the same way in both cases.
    if (m_controller == nullptr)
        return CopyText("0");
    return m_info.GetValueToText()->ValueToText(GetValue());
}

void CVST3HostParamAdapter::SetValueFromText(const char* text)
{
    double value = 0.0;
    // Text the plug-in cannot parse changes nothing.
    if (m_controller != nullptr && m_info.GetValueToText()->TextToValue(text, value))
        SetValue(value);
}

void CVST3HostParamAdapter::BeginCapture()
{
    // Only the change from 0 to 1 raises the event, so repeated begins count as one gesture.
    if (m_capturing.exchange(1, std::memory_order_acq_rel) == 0)
        m_beginCapture.Notify();
}

void CVST3HostParamAdapter::EndCapture()
{
    // An end without a begin stays silent. Captures are not counted: after two begins, the first
    // end closes the gesture.
    if (m_capturing.exchange(0, std::memory_order_acq_rel) != 0)
        m_endCapture.Notify();
}

} // namespace Vesk::Audio::VST3Host
