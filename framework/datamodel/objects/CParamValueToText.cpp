#include "framework/datamodel/objects/CParamValueToText.h"

#include <cmath>
#include <cstring>

#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/datamodel/objects/NumberText.h"
#include "framework/datamodel/objects/RoundToSignificantDigits.h"

namespace Vesk::DataModel::Objects {

namespace {

constexpr const char* kFallbackFormat = "%.2f";
constexpr const char* kPatternStarts = ".#+- 0123456789";

const char* CheckedFormat(const char* format)
{
    return NumberText::IsSingleFloatConversion(format) ? format : kFallbackFormat;
}

// The SI prefix letter for a positive finite value, and the value scaled for it.
char ApplySuffix(double& value)
{
    if (!(value > 0.0) || !std::isfinite(value))
        return '\0';
    const double d = std::trunc(std::trunc(std::log10(value)) / 3.0);
    if (d == 0.0 || d < -3.0 || d > 4.0)
        return '\0';
    static const char kLetters[] = {'p', 'u', 'm', '\0', 'k', 'M', 'G', 'T'};
    const int index = static_cast<int>(d);
    const float scale = std::pow(10.0f, static_cast<float>(-3 * index));
    value *= scale;
    return kLetters[index + 3];
}

} // namespace

CParamValueToText::CParamValueToText(const char* format, bool valueSuffix, const char* textTemplate)
    : m_template(textTemplate), m_format(CheckedFormat(format)), m_valueSuffix(valueSuffix ? 1 : 0)
{
}

CParamValueToText::CParamValueToText(const CParamValueToText& other)
    : IParamValueToText(other), m_template(other.m_template), m_format(other.m_format), m_valueSuffix(other.m_valueSuffix),
      m_significantDigits(other.m_significantDigits), m_dropTrailingZeros(other.m_dropTrailingZeros),
      m_addSpaceAfterValue(other.m_addSpaceAfterValue)
{
}

CParamValueToText::~CParamValueToText() = default;

bool CParamValueToText::ConvertsAlike(const CParamValueToText& other) const
{
    return std::strcmp(GetTemplate(), other.GetTemplate()) == 0 && std::strcmp(GetFormat(), other.GetFormat()) == 0 &&
           std::strcmp(GetValueFormat(), other.GetValueFormat()) == 0 && m_valueSuffix == other.m_valueSuffix &&
           m_significantDigits == other.m_significantDigits && m_dropTrailingZeros == other.m_dropTrailingZeros &&
           m_addSpaceAfterValue == other.m_addSpaceAfterValue;
}

void CParamValueToText::AppendNumber(double value, Core::CCharString& out) const
{
    if (m_significantDigits >= 1)
        value = RoundToSignificantDigits(m_significantDigits, value);
    const char prefix = m_valueSuffix ? ApplySuffix(value) : '\0';

    // The printed number, then room for the space and the prefix letter.
    constexpr std::size_t kPrinted = 512;
    char buffer[kPrinted + 2];
    int length = NumberText::Print(buffer, kPrinted, GetFormat(), value);

    if (m_dropTrailingZeros && length > 0 && std::strchr(buffer, '.') != nullptr) {
        const int limit = (m_significantDigits > 0 ? m_significantDigits : 0) + 1;
        while (length > limit && buffer[length - 1] == '0')
            buffer[--length] = '\0';
        if (length > 0 && buffer[length - 1] == '.')
            buffer[--length] = '\0';
    }

    if (m_addSpaceAfterValue)
        buffer[length++] = ' ';
    if (prefix != '\0')
        buffer[length++] = prefix;
    out.AppendN(buffer, length);
}

char* CParamValueToText::ValueToText(double value) const
{
    Core::CCharString text;
    AppendValueText(value, text);
    return TakeText(text);
}

void CParamValueToText::AppendValueText(double value, Core::CCharString& out) const
{
    AppendExpanded(GetTemplate(), out, [&](std::string_view name, Core::CCharString& into) {
        if (name != "value")
            return false;
        AppendNumber(value, into);
        return true;
    });
}

char* CParamValueToText::TakeText(Core::CCharString& text)
{
    return text.GetLength() > 0 ? text.Detach() : NumberText::NewText("");
}

bool CParamValueToText::TextToValue(const char* text, double& value) const
{
    double parsed = 0.0;
    if (!NumberText::ParseDouble(text, parsed))
        return false;
    if (m_valueSuffix) {
        const char* p = text;
        while (*p != '\0' && std::strchr("0123456789.,+- ", *p) != nullptr)
            ++p;
        switch (*p) {
        case 'G': parsed *= 1e9; break;
        case 'M': parsed *= 1e6; break;
        case 'T': parsed *= 1e12; break;
        case 'k': parsed *= 1e3; break;
        case 'm': parsed *= 1e-3; break;
        case 'p': parsed *= 1e-9; break;
        case 'u': parsed *= 1e-6; break;
        default: break;
        }
    }
    value = parsed;
    return true;
}

IParamValueToText* CParamValueToText::Clone() const
{
    return new CParamValueToText(*this);
}

char* CParamValueToText::FormatDefault(std::uint32_t valueType, double value)
{
    const bool whole = valueType == kParamBoolean || valueType == kParamInteger || valueType == kParamTrigger;
    char buffer[512];
    NumberText::Print(buffer, sizeof buffer, whole ? "%.0f" : "%.2f", value);
    return NumberText::NewText(buffer);
}

bool CParamValueToText::IsValidValueFormat(const char* text)
{
    if (text == nullptr || *text == '\0')
        return true;
    // The short form never carries its own "%": the conversion's "%" is always ours.
    if (std::strchr(kPatternStarts, *text) == nullptr)
        return false;
    Core::CCharString pattern;
    pattern.AppendN("%", 1);
    pattern.Append(text);
    if (NumberText::IsSingleFloatConversion(pattern.GetString()))
        return pattern.GetString()[pattern.GetLength() - 1] == 'f';
    pattern.AppendN("f", 1);
    return NumberText::IsSingleFloatConversion(pattern.GetString());
}

void CParamValueToText::SetFormat(const char* format)
{
    if (!NumberText::IsSingleFloatConversion(format) || std::strcmp(GetFormat(), format) == 0)
        return;
    m_format.Assign(format);
    const int length = static_cast<int>(std::strlen(format));
    if (length < 3 || std::strchr(kPatternStarts, format[1]) == nullptr)
        m_valueFormat.Clear();
    else
        m_valueFormat = format + 1;
    m_eventProvider.Notify();
}

void CParamValueToText::SetValueFormat(const char* text)
{
    if (text == nullptr || !IsValidValueFormat(text))
        text = "";
    if (m_valueFormat.EqualsText(text))
        return;
    if (*text == '\0') {
        m_valueFormat.Clear();
        m_format.Assign("%.1f");
    } else {
        m_valueFormat = text;
        Core::CCharString pattern;
        pattern.AppendN("%", 1);
        pattern.Append(text);
        if (!NumberText::IsSingleFloatConversion(pattern.GetString()))
            pattern.AppendN("f", 1);
        m_format.Assign(pattern.GetString());
    }
    m_eventProvider.Notify();
}

void CParamValueToText::SetValueSuffix(bool valueSuffix)
{
    const std::uint8_t flag = valueSuffix ? 1 : 0;
    if (flag == m_valueSuffix)
        return;
    m_valueSuffix = flag;
    m_eventProvider.Notify();
}

void CParamValueToText::SetSignificantDigits(std::int32_t digits)
{
    if (digits == m_significantDigits)
        return;
    m_significantDigits = digits;
    m_eventProvider.Notify();
}

void CParamValueToText::SetDropTrailingZeros(bool drop)
{
    const std::uint8_t flag = drop ? 1 : 0;
    if (flag == m_dropTrailingZeros)
        return;
    m_dropTrailingZeros = flag;
    m_eventProvider.Notify();
}

void CParamValueToText::SetAddSpaceAfterValue(bool add)
{
    const std::uint8_t flag = add ? 1 : 0;
    if (flag == m_addSpaceAfterValue)
        return;
    m_addSpaceAfterValue = flag;
    m_eventProvider.Notify();
}

} // namespace Vesk::DataModel::Objects
