/*
 * Presents each parameter of a hosted plug-in as a value from 0 to 1 with text in both directions.
 * Texts come from the plug-in when it answers and fall back to percent otherwise. Writes and
 * gestures do not notify listeners directly when a host callback is set: they go out as host
 * notices, and the callback comes back into NotifyChanged, PluginBeginEdit or PluginEndEdit, the
 * same way in as for the plug-in's own edits. Build must run before parameters are fetched by
 * index.
 */
#include "audio/pluginhost/vst2/CVSTHostParamAdapter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "audio/pluginhost/vst2/VSTText.h"

namespace Vesk::Audio::VSTHost {

using namespace Platform::Vst2;
using DataModel::Objects::IParamValueToText;

namespace {

constexpr std::size_t kTextCapacity = 256;

// Copies the terminator too, so an empty text gives an array of one byte. The array comes from
// new[], so whoever owns the result must release it with delete[].
char* CopyText(const std::string& text)
{
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The answer of a plug-in that serves the Cockos texts through effVendorSpecific.
constexpr VstIntPtr kCockosAnswer = 0xbeef;

// Values as text: the plug-in's own display through the Cockos texts when it serves them, else
// percent of the range (0.25 reads "25", "50" reads 0.5).
class CVSTValueText : public IParamValueToText {
public:
    // With percent false, a text the plug-in does not parse is refused: a number in the plug-in's
    // own unit, such as -6 for decibels, must not be taken as a percentage.
    CVSTValueText(AEffect* effect, int32_t index, bool cockos, bool percent)
        : m_effect(effect), m_index(index), m_cockos(cockos), m_percent(percent)
    {
    }
    char* ValueToText(double value) const override
    {
        if (m_cockos) {
            char buffer[kTextCapacity] = {};
            float opt = static_cast<float>(value);
            // Zero, denormals, infinities and NaN all reach the plug-in as plain 0.
            if (!std::isnormal(opt))
                opt = 0.0f;
            // The wanted opcode travels in the index argument and the parameter index in the value
            // argument. Both the return code and a non-empty buffer are required, otherwise the
            // percent text below is used.
            if (m_effect->dispatcher(m_effect, effVendorSpecific, effGetParamDisplay, m_index, buffer, opt) >= kCockosAnswer &&
                buffer[0] != 0) {
                buffer[kTextCapacity - 1] = 0;
                return CopyText(RepairedText(buffer, kTextCapacity));
            }
        }
        return CopyText(WholeNumberText(value * 100.0));
    }
    bool TextToValue(const char* text, double& value) const override
    {
        if (text != nullptr && m_cockos) {
            char buffer[kTextCapacity] = {};
            // The buffer starts zeroed and its last byte is held back, so a text over 255
            // characters is cut but still terminated.
            std::strncpy(buffer, text, kTextCapacity - 1);
            if (m_effect->dispatcher(m_effect, effVendorSpecific, effString2Parameter, m_index, buffer, 0.0f) >= kCockosAnswer &&
                buffer[0] != 0) {
                buffer[kTextCapacity - 1] = 0;
                // The plug-in answers by overwriting the text with a number; atof gives 0 if it
                // cannot read one.
                value = std::atof(buffer);
                return true;
            }
        }
        double number = 0.0;
        if (!m_percent || !ParseNumber(text, number))
            return false;
        value = number * 0.01;
        return true;
    }
    IParamValueToText* Clone() const override { return new CVSTValueText(m_effect, m_index, m_cockos, m_percent); }

private:
    AEffect* m_effect;
    int32_t m_index;
    bool m_cockos;
    bool m_percent;
};

// Whether the plug-in shows this parameter through the Cockos texts (its unit is then its own).
bool ServesCockosText(AEffect* effect, int32_t index)
{
    char buffer[kTextCapacity] = {};
    return effect->dispatcher(effect, effVendorSpecific, effGetParamDisplay, index, buffer, 0.0f) >= kCockosAnswer &&
           buffer[0] != 0;
}

std::string ReadText(AEffect* effect, int32_t opcode, int32_t index)
{
    char buffer[kTextCapacity + 1] = {};
    effect->dispatcher(effect, opcode, index, 0, buffer, 0.0f);
    return RepairedText(buffer, kTextCapacity);
}

} // namespace

CVSTHostParamAdapter::CVSTHostParamAdapter(AEffect* effect, HostCallback host, int32_t index, bool cockos)
    : m_effect(effect), m_host(host), m_index(index), m_label(ReadText(effect, effGetParamLabel, index))
{
    // One trial at value 0 settles the unit for good: the plug-in's label if it answers, else "%"
    // with typed numbers taken as percent.
    const bool own = cockos && ServesCockosText(effect, index);
    m_info = DataModel::Objects::CParamInfo(DataModel::Objects::kParamContinuous,
                                            ReadText(effect, effGetParamName, index).c_str(), own ? m_label.c_str() : "%",
                                            nullptr, new CVSTValueText(effect, index, cockos, !own), 0.0, 1.0, 0.0);
}

CVSTHostParamAdapter::~CVSTHostParamAdapter() = default;

double CVSTHostParamAdapter::GetValue() const
{
    return m_effect != nullptr ? static_cast<double>(m_effect->getParameter(m_effect, m_index)) : 0.0;
}

void CVSTHostParamAdapter::SetValue(double value)
{
    // Compared as float, the plug-in's own precision. The double 0.1 differs from 0.1f widened to
    // double, so without the cast an unchanged value would be written and announced again.
    if (m_effect == nullptr || m_effect->getParameter(m_effect, m_index) == static_cast<float>(value))
        return;
    m_effect->setParameter(m_effect, m_index, static_cast<float>(value));
    if (m_host != nullptr)
        m_host(m_effect, audioMasterAutomate, m_index, 0, nullptr, static_cast<float>(value));
}

std::string CVSTHostParamAdapter::Dispatch(int32_t opcode, std::size_t capacity) const
{
    // One byte beyond the capacity, set to zero again after the call, ends the text even when the
    // plug-in fills the whole capacity.
    std::vector<char> buffer(capacity + 1, 0);
    m_effect->dispatcher(m_effect, opcode, m_index, 0, buffer.data(), 0.0f);
    buffer[capacity] = 0;
    return std::string(buffer.data());
}

std::string CVSTHostParamAdapter::GetValueString() const
{
    if (m_effect == nullptr)
        return {};
    std::string text = Dispatch(effGetParamDisplay, kTextCapacity);
    // A plug-in that gives no text is shown as percent without its label, so 0.25 reads "25". With
    // the text "-6.0" and the label "dB" the result is "-6.0 dB".
    if (text.empty())
        return WholeNumberText(GetValue() * 100.0);
    if (!m_label.empty())
        text += " " + m_label;
    return RepairedText(text);
}

char* CVSTHostParamAdapter::GetValueText() const
{
    return CopyText(GetValueString());
}

bool CVSTHostParamAdapter::SetValueFromString(const char* text)
{
    if (m_effect == nullptr || text == nullptr)
        return false;
    // The plug-in gets a writable copy, so the caller's text is still intact for the percent
    // fallback.
    std::vector<char> copy(text, text + std::strlen(text) + 1);
    if (m_effect->dispatcher(m_effect, effString2Parameter, m_index, 0, copy.data(), 0.0f) != 0)
        return true;
    double number = 0.0;
    if (!ParseNumber(text, number))
        return false;
    // "50" sets 0.5, while "150" is limited to 1.
    SetValue(std::clamp(number * 0.01, 0.0, 1.0));
    return true;
}

void CVSTHostParamAdapter::SetValueFromText(const char* text)
{
    (void)SetValueFromString(text);
}

void CVSTHostParamAdapter::BeginCapture()
{
    // Gestures do not nest: a second begin is ignored, and a single end closes the gesture however
    // many begins came before.
    if (m_capturing.load(std::memory_order_acquire) != 0)
        return;
    // The flag is not set here when there is a host: the callback sets it by calling
    // PluginBeginEdit. Setting it here as well would be redundant, and notifying here would
    // announce the gesture twice.
    if (m_host != nullptr)
        m_host(m_effect, audioMasterBeginEdit, m_index, 0, nullptr, 0.0f);
    else
        PluginBeginEdit();
}

void CVSTHostParamAdapter::EndCapture()
{
    if (m_capturing.load(std::memory_order_acquire) == 0)
        return;
    if (m_host != nullptr)
        m_host(m_effect, audioMasterEndEdit, m_index, 0, nullptr, 0.0f);
    else
        PluginEndEdit();
}

void CVSTHostParamAdapter::PluginBeginEdit()
{
    // Stored before the notice, so a listener that asks IsCapturing finds the new state.
    m_capturing.store(1, std::memory_order_release);
    m_beginCapture.Notify();
}

void CVSTHostParamAdapter::PluginEndEdit()
{
    m_capturing.store(0, std::memory_order_release);
    m_endCapture.Notify();
}

void CVSTHostParamsAdapter::Build(AEffect* effect, HostCallback host, bool cockos)
{
    // Destroys the earlier adapters, so references obtained from GetAt or GetParam do not survive
    // another Build.
    m_params.clear();
    // A negative count becomes 0; otherwise the conversion to size_t would turn it into a huge
    // reservation.
    const int32_t count = std::clamp(effect->numParams, 0, kMaxParameters);
    m_params.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        m_params.push_back(std::make_unique<CVSTHostParamAdapter>(effect, host, i, cockos));
}

} // namespace Vesk::Audio::VSTHost
