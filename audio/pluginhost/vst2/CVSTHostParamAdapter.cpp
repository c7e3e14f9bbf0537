#include "audio/pluginhost/vst2/CVSTHostParamAdapter.h"

#include <algorithm>
#include <cstring>

#include "audio/pluginhost/vst2/VSTText.h"

namespace Vesk::Audio::VSTHost {

using namespace Platform::Vst2;
using DataModel::Objects::IParamValueToText;

namespace {

constexpr std::size_t kTextCapacity = 256;

char* CopyText(const std::string& text)
{
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Values read as percent of the range: 0.25 reads "25", "50" reads 0.5.
class CPercentText : public IParamValueToText {
public:
    char* ValueToText(double value) const override { return CopyText(WholeNumberText(value * 100.0)); }
    bool TextToValue(const char* text, double& value) const override
    {
        double number = 0.0;
        if (!ParseNumber(text, number))
            return false;
        value = number * 0.01;
        return true;
    }
    IParamValueToText* Clone() const override { return new CPercentText(); }
};

std::string ReadText(AEffect* effect, int32_t opcode, int32_t index)
{
    char buffer[kTextCapacity + 1] = {};
    effect->dispatcher(effect, opcode, index, 0, buffer, 0.0f);
    return RepairedText(buffer, kTextCapacity);
}

} // namespace

CVSTHostParamAdapter::CVSTHostParamAdapter(AEffect* effect, HostCallback host, int32_t index)
    : m_effect(effect), m_host(host), m_index(index), m_label(ReadText(effect, effGetParamLabel, index)),
      m_info(DataModel::Objects::kParamContinuous, ReadText(effect, effGetParamName, index).c_str(), "%", nullptr,
             new CPercentText(), 0.0, 1.0, 0.0)
{
}

CVSTHostParamAdapter::~CVSTHostParamAdapter() = default;

double CVSTHostParamAdapter::GetValue() const
{
    return m_effect != nullptr ? static_cast<double>(m_effect->getParameter(m_effect, m_index)) : 0.0;
}

void CVSTHostParamAdapter::SetValue(double value)
{
    if (m_effect == nullptr || m_effect->getParameter(m_effect, m_index) == static_cast<float>(value))
        return;
    m_effect->setParameter(m_effect, m_index, static_cast<float>(value));
    if (m_host != nullptr)
        m_host(m_effect, audioMasterAutomate, m_index, 0, nullptr, static_cast<float>(value));
}

std::string CVSTHostParamAdapter::Dispatch(int32_t opcode, std::size_t capacity) const
{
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
    std::vector<char> copy(text, text + std::strlen(text) + 1);
    if (m_effect->dispatcher(m_effect, effString2Parameter, m_index, 0, copy.data(), 0.0f) != 0)
        return true;
    double number = 0.0;
    if (!ParseNumber(text, number))
        return false;
    SetValue(std::clamp(number * 0.01, 0.0, 1.0));
    return true;
}

void CVSTHostParamAdapter::SetValueFromText(const char* text)
{
    (void)SetValueFromString(text);
}

void CVSTHostParamAdapter::BeginCapture()
{
    if (m_capturing.load(std::memory_order_acquire) != 0)
        return;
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
    m_capturing.store(1, std::memory_order_release);
    m_beginCapture.Notify();
}

void CVSTHostParamAdapter::PluginEndEdit()
{
    m_capturing.store(0, std::memory_order_release);
    m_endCapture.Notify();
}

void CVSTHostParamsAdapter::Build(AEffect* effect, HostCallback host)
{
    m_params.clear();
    const int32_t count = std::clamp(effect->numParams, 0, kMaxParameters);
    m_params.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        m_params.push_back(std::make_unique<CVSTHostParamAdapter>(effect, host, i));
}

} // namespace Vesk::Audio::VSTHost
