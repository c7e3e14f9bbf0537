#include "plugins/aax/CAAXPluginParameter.h"

#include <cmath>

#include "framework/graphics/TextAbbreviation.h"

namespace VeskExt::AAXPlugin {

namespace Objects = Vesk::DataModel::Objects;
namespace Aax = Vesk::Platform::Aax;

namespace {

// No response curve: the parameter's own position mapping.
constexpr int kIdentityCurve = -1;

std::string Shorten(const std::string& text, int length)
{
    return static_cast<int>(text.size()) <= length ? text : Vesk::Graphics::Abbreviate(text, length, true);
}

// A normalised value as the host's 32-bit integer form.
int64_t IntegerForm(double x)
{
    x = x < 0.0 ? 0.0 : (x > 1.0 ? 1.0 : x);
    return static_cast<int64_t>(std::floor(x * 4294967295.0 - 2147483648.0 + 0.5));
}

double DefaultNormalized(const CAAXPluginParameter::CParam& param, const Vesk::Audio::Plugin::CMIDIRange& range)
{
    return Vesk::Audio::Plugin::ParamValueToPosition(param.GetInfo(), range, param.GetInfo().GetDefault());
}

} // namespace

CAAXPluginParameter::CAAXPluginParameter(CParam& param, const std::string& identifier, const std::string& prefix, bool output)
    : CAaxParameter(identifier, prefix + (param.GetInfo().GetName() != nullptr ? param.GetInfo().GetName() : ""), 0.0, true),
      m_param(param), m_output(output),
      m_range(Vesk::Audio::Plugin::CMIDIRange::Make(kIdentityCurve, param.GetInfo().GetMin(), param.GetInfo().GetMax())),
      m_display(param.GetInfo())
{
    const Objects::IConstParamInfo& info = param.GetInfo();
    SetDefaultNormalizedValue(DefaultNormalized(param, m_range));
    StoreNormalizedValue(ToNormalized(param.GetValue()));
    SetNumberOfSteps(static_cast<uint32_t>(StepsOf(info)));
    SetType(info.GetValueType() == Objects::kParamContinuous ? Aax::ParameterType::kContinuous : Aax::ParameterType::kDiscrete);
    SetNames(prefix, info.GetName() != nullptr ? info.GetName() : "");
}

CAAXPluginParameter::~CAAXPluginParameter() = default;

int CAAXPluginParameter::StepsOf(const Objects::IConstParamInfo& info)
{
    switch (info.GetValueType()) {
    case Objects::kParamBoolean:
    case Objects::kParamTrigger: return 2;
    case Objects::kParamInteger: return static_cast<int>(std::fabs(info.GetMax() - info.GetMin()) + 1.5);
    default: return kContinuousSteps;
    }
}

double CAAXPluginParameter::ToNormalized(double plain) const
{
    const double x = Vesk::Audio::Plugin::ParamValueToPosition(m_param.GetInfo(), m_range, plain);
    return x < 0.0 ? 0.0 : (x > 1.0 ? 1.0 : x);
}

double CAAXPluginParameter::ToPlain(double normalized) const
{
    return Vesk::Audio::Plugin::ParamPositionToValue(m_param.GetInfo(), m_range, normalized);
}

double CAAXPluginParameter::Constrain(double plain) const
{
    const Objects::IConstParamInfo& info = m_param.GetInfo();
    switch (info.GetValueType()) {
    case Objects::kParamBoolean:
    case Objects::kParamTrigger: return plain > 0.5 * (info.GetMin() + info.GetMax()) ? info.GetMax() : info.GetMin();
    case Objects::kParamInteger: return std::round(plain);
    default: return plain;
    }
}

void CAAXPluginParameter::UpdateNormalizedValue(double x)
{
    if (!std::isfinite(x))
        return;
    CAaxParameter::UpdateNormalizedValue(x);
    const double current = m_param.GetValue();
    const double a = ToNormalized(current);
    if (x == a || IntegerForm(x) == IntegerForm(a))
        return;
    const double plain = Constrain(ToPlain(x));
    if (plain != current)
        m_param.SetValueQuietly(plain);
}

void CAAXPluginParameter::SetNames(const std::string& prefix, const std::string& name)
{
    const std::string full = prefix + name;
    if (full != Name())
        SetName(full);
    // Later calls replace the shortened names of the first.
    ClearShortenedNames();
    AddShortenedName(Shorten(full, 16));
    AddShortenedName(Shorten(name, 8));
    AddShortenedName(Shorten(name, 4));
}

void CAAXPluginParameter::OnValueChanged()
{
    const double x = ToNormalized(m_param.GetValue());
    if (x == GetNormalizedValue())
        return;
    if (m_output && (m_outputSetting == nullptr || !m_outputSetting->IsAutomationEnabled()))
        StoreNormalizedValue(x);
    else
        SetNormalizedValue(x);
}

void CAAXPluginParameter::OnBeginCapture()
{
    if (!m_output)
        Touch();
}

void CAAXPluginParameter::OnEndCapture()
{
    if (!m_output)
        Release();
}

} // namespace VeskExt::AAXPlugin
