/*
 * Ties one Audio Unit parameter to the host's value, text and gesture interface. Bind stores the
 * unit and ID, creates an event listener and runs Update, which fills m_info with the name, range,
 * unit text, text converter and position mapper. SetValue and the capture calls post an event
 * through Send, and the listener brings it back to OnAUEvent, which fires the event providers. A
 * change that someone else posts for the same parameter takes the same route.
 */
#include "audio/pluginhost/au/CAUHostParamAdapter.h"

#include <cstring>
#include <string>

#include "audio/pluginhost/au/CAUParamValueToText.h"
#include "framework/datamodel/objects/CLinearPositionMapper.h"
#include "framework/datamodel/objects/CLogPositionMapper.h"

namespace Vesk::Audio::AUHost {

namespace AU = Platform::AU;
namespace CF = Platform::CF;
using namespace DataModel::Objects;

namespace {

constexpr uint32_t kKeepType = 0xFFFFFFFFu;

// A null text keeps the unit text m_info already has, while an empty one clears it.
struct UnitRow {
    const char* text;
    uint32_t valueType;
};

// By Audio Unit parameter unit; Boolean keeps the unit text, the custom unit names its own.
constexpr UnitRow kUnitRows[] = {
    {"", kKeepType},      {"", kParamInteger},     {nullptr, kParamBoolean}, {"%", kKeepType},     {"s", kKeepType},
    {"Samps", kKeepType}, {"Degr.", kKeepType},    {"", kKeepType},          {"Hz", kKeepType},    {"Cents", kKeepType},
    {"S-T", kKeepType},   {"MIDI", kParamInteger}, {"MIDI", kParamInteger},  {"dB", kKeepType},    {"Gain", kKeepType},
    {"Degr.", kKeepType}, {"%", kKeepType},        {"Gain", kKeepType},      {"L/R", kKeepType},   {"Mtrs", kKeepType},
    {"Cents", kKeepType}, {"8ve", kKeepType},      {"BPM", kKeepType},       {"Beats", kKeepType}, {"ms", kKeepType},
    {"Ratio", kKeepType},
};

char* CopyText(const std::string& text)
{
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Gives an empty list when the property fails or holds no array; the text converter then asks the
// unit itself. The parameter ID travels in the argument that otherwise names the element.
std::vector<std::string> ReadValueStrings(AU::AudioUnit unit, AU::AudioUnitParameterID id)
{
    std::vector<std::string> strings;
    CF::CFTypeRef list = nullptr;
    uint32_t size = sizeof list;
    if (AU::AudioUnitGetProperty(unit, AU::kAudioUnitProperty_ParameterValueStrings, AU::kAudioUnitScope_Global, id, &list,
                                 &size) != AU::noErr ||
        size != sizeof list)
        return strings;
    if (auto* array = CF::CFCast<CF::CFArray>(list))
        for (long i = 0; i < array->GetCount(); ++i)
            strings.push_back(CF::StringGetUTF8(CF::CFCast<CF::CFString>(array->GetAt(i))));
    CF::Release(list);
    return strings;
}

} // namespace

// These values stand until Update succeeds: a continuous parameter from 0 to 1 with default 0.
// They also remain if the unit refuses to give its parameter information.
CAUHostParamAdapter::CAUHostParamAdapter(AU::AudioUnit unit, AU::AudioUnitParameterID id)
    : m_info(kParamContinuous, "", "", "", nullptr, 0.0, 1.0, 0.0)
{
    Bind(unit, id);
}

CAUHostParamAdapter::~CAUHostParamAdapter()
{
    DisposeListener();
}

void CAUHostParamAdapter::DisposeListener()
{
    if (m_listener) {
        AU::AUListenerDispose(m_listener);
        m_listener = nullptr;
    }
}

void CAUHostParamAdapter::Bind(AU::AudioUnit unit, AU::AudioUnitParameterID id)
{
    // The old listener goes first: it is registered for the previous unit and ID, and its events
    // would be reported as changes of the new parameter.
    DisposeListener();
    m_unit = unit;
    m_id = id;
    if (!unit)
        return;
    AU::CFRunLoopRef loop = AU::GetCFRunLoopFromEventLoop(AU::GetMainEventLoop());
    if (AU::AUEventListenerCreate(&OnAUEvent, this, loop, AU::kCFRunLoopDefaultMode, kNotificationInterval, kNotificationInterval,
                                  &m_listener) == AU::noErr) {
        // A new listener hears nothing until event types are added, and each type is tied to this
        // unit, ID, scope and element.
        for (uint32_t type : {AU::kAudioUnitEvent_ParameterValueChange, AU::kAudioUnitEvent_BeginParameterChangeGesture,
                              AU::kAudioUnitEvent_EndParameterChangeGesture}) {
            AU::AudioUnitEvent event{};
            event.mEventType = type;
            event.mArgument.mParameter = {unit, id, AU::kAudioUnitScope_Global, 0};
            (void)AU::AUEventListenerAddEventType(m_listener, this, &event);
        }
    } else {
        // Keeps DisposeListener from disposing a listener that was not created. Update still runs,
        // so the parameter can be read and set without notifications.
        m_listener = nullptr;
    }
    Update();
}

void CAUHostParamAdapter::Update()
{
    if (!m_unit)
        return;
    AU::AudioUnitParameterInfo info{};
    uint32_t size = sizeof info;
    if (AU::AudioUnitGetProperty(m_unit, AU::kAudioUnitProperty_ParameterInfo, AU::kAudioUnitScope_Global, m_id, &info, &size) !=
        AU::noErr)
        return;
    bool release = (info.flags & AU::kAudioUnitParameterFlag_CFNameRelease) != 0;
    // The CFString is preferred. The fixed name array may be filled to its end with no terminating
    // zero, hence the strnlen bound in the other branch.
    if ((info.flags & AU::kAudioUnitParameterFlag_HasCFNameString) && info.cfNameString)
        m_info.SetName(CF::StringGetUTF8(info.cfNameString).c_str());
    else
        m_info.SetName(std::string(info.name, strnlen(info.name, sizeof info.name)).c_str());
    uint32_t valueType = m_info.GetValueType();
    std::string unitText;
    std::vector<std::string> strings;
    // The unit number is the row index: 8 gives "Hz" and keeps the value type, 11 gives "MIDI" and
    // makes it an integer. A number past the table that is not the custom unit leaves the unit
    // text empty.
    if (info.unit < sizeof kUnitRows / sizeof kUnitRows[0]) {
        const UnitRow& row = kUnitRows[info.unit];
        unitText = row.text ? row.text : (m_info.GetUnit() ? m_info.GetUnit() : "");
        if (row.valueType != kKeepType)
            valueType = row.valueType;
    } else if (info.unit == AU::kAudioUnitParameterUnit_CustomUnit) {
        unitText = CF::StringGetUTF8(info.unitName);
    }
    if (info.unit == AU::kAudioUnitParameterUnit_Indexed)
        strings = ReadValueStrings(m_unit, m_id);
    // The value type must be settled by now, because m_info, the converter and the mapper all
    // receive the same one.
    m_info.SetValueType(valueType);
    m_info.SetUnit(unitText.c_str());
    m_info.SetMin(info.minValue);
    m_info.SetMax(info.maxValue);
    m_info.SetDefault(info.defaultValue);
    m_info.SetValueToText(new CAUParamValueToText(m_unit, m_id, valueType, info.minValue, std::move(strings)), true);
    if (info.flags & AU::kAudioUnitParameterFlag_DisplayLogarithmic)
        m_info.SetPositionMapper(new CLogPositionMapper(valueType, info.minValue, info.maxValue), true);
    else
        m_info.SetPositionMapper(new CLinearPositionMapper(valueType, info.minValue, info.maxValue), true);
    // Comes last because the name and the custom unit text are copied out of these strings above.
    if (release) {
        CF::Release(info.cfNameString);
        CF::Release(info.unitName);
    }
}

double CAUHostParamAdapter::GetValue() const
{
    AU::AudioUnitParameterValue value = 0;
    if (!m_unit || AU::AudioUnitGetParameter(m_unit, m_id, AU::kAudioUnitScope_Global, 0, &value) != AU::noErr)
        return 0.0;
    return value;
}

void CAUHostParamAdapter::SetValue(double value)
{
    if (!m_unit || GetValue() == value)
        return;
    (void)AU::AudioUnitSetParameter(m_unit, m_id, AU::kAudioUnitScope_Global, 0, static_cast<float>(value), 0);
    // AudioUnitSetParameter does not wake event listeners by itself; without this post m_changed
    // would stay silent after a SetValue.
    Send(AU::kAudioUnitEvent_ParameterValueChange);
}

// No sending listener is named, so none is left out and this adapter's own OnAUEvent receives the
// event too.
void CAUHostParamAdapter::Send(uint32_t eventType)
{
    AU::AudioUnitEvent event{};
    event.mEventType = eventType;
    event.mArgument.mParameter = {m_unit, m_id, AU::kAudioUnitScope_Global, 0};
    (void)AU::AUEventListenerNotify(nullptr, nullptr, &event);
}

char* CAUHostParamAdapter::GetValueText() const
{
    std::unique_ptr<char[]> text(m_info.GetValueToText()->ValueToText(GetValue()));
    std::string out = text ? text.get() : "";
    const char* unit = m_info.GetUnit();
    // The blank is added only with a unit text: "440.00" and "Hz" give "440.00 Hz", while an empty
    // unit gives "440.00".
    if (unit && *unit)
        out += std::string(" ") + unit;
    return CopyText(out);
}

void CAUHostParamAdapter::SetValueFromText(const char* text)
{
    double value = 0.0;
    if (!m_info.GetValueToText()->TextToValue(text, value))
        return;
    // Typed values are pulled into the range: with 0 to 1, "1.5" sets 1 and "-3" sets 0. Text that
    // cannot be converted leaves the parameter alone.
    if (value < m_info.GetMin())
        value = m_info.GetMin();
    if (value > m_info.GetMax())
        value = m_info.GetMax();
    SetValue(value);
}

void CAUHostParamAdapter::BeginCapture()
{
    // The exchange lets one caller through per gesture, so a second begin without an end between
    // them posts nothing; EndCapture mirrors this.
    if (m_capturing.exchange(true, std::memory_order_acq_rel))
        return;
    Send(AU::kAudioUnitEvent_BeginParameterChangeGesture);
}

void CAUHostParamAdapter::EndCapture()
{
    if (!m_capturing.exchange(false, std::memory_order_acq_rel))
        return;
    Send(AU::kAudioUnitEvent_EndParameterChangeGesture);
}

void CAUHostParamAdapter::OnAUEvent(void* refCon, void*, const AU::AudioUnitEvent* event, uint64_t, AU::AudioUnitParameterValue)
{
    auto* self = static_cast<CAUHostParamAdapter*>(refCon);
    switch (event->mEventType) {
    case AU::kAudioUnitEvent_ParameterValueChange: self->m_changed.Notify(); break;
    case AU::kAudioUnitEvent_BeginParameterChangeGesture:
        // The flag changes before the notification, so a listener that calls IsCapturing from its
        // handler sees the new state.
        self->m_capturing.store(true, std::memory_order_release);
        self->m_beginCapture.Notify();
        break;
    case AU::kAudioUnitEvent_EndParameterChangeGesture:
        self->m_capturing.store(false, std::memory_order_release);
        self->m_endCapture.Notify();
        break;
    default: break;
    }
}

} // namespace Vesk::Audio::AUHost
