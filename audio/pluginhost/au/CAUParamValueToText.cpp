/*
 * Converts one parameter's values to text and back. ValueToText tries UnitText, which uses the
 * value strings or asks the unit, and falls back to DefaultText. TextToValue asks the unit to
 * parse and falls back to DefaultParse. The two static functions need no unit and depend only on
 * the value type.
 */
#include "audio/pluginhost/au/CAUParamValueToText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace Vesk::Audio::AUHost {

namespace AU = Platform::AU;
namespace CF = Platform::CF;
using DataModel::Objects::kParamBoolean;
using DataModel::Objects::kParamInteger;

namespace {

char* CopyText(const std::string& text)
{
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

} // namespace

CAUParamValueToText::CAUParamValueToText(AU::AudioUnit unit, AU::AudioUnitParameterID id, uint32_t valueType, double minimum,
                                         std::vector<std::string> valueStrings)
    : m_unit(unit), m_id(id), m_valueType(valueType), m_minimum(minimum), m_valueStrings(std::move(valueStrings))
{
}

bool CAUParamValueToText::UnitText(double value, std::string& text) const
{
    if (!m_valueStrings.empty()) {
        // With a minimum of 1, the value 3.0 selects string 2, and 3.7 does as well because the
        // fraction is cut. An index beyond the list gives the default number text; the unit is not
        // asked.
        double index = std::trunc(value - m_minimum);
        if (index >= 0 && index < static_cast<double>(m_valueStrings.size())) {
            text = m_valueStrings[static_cast<size_t>(index)];
            return true;
        }
        return false;
    }
    AU::AudioUnitParameterValue in = static_cast<float>(value);
    AU::AudioUnitParameterStringFromValue request{m_id, &in, nullptr};
    uint32_t size = sizeof request;
    if (AU::AudioUnitGetProperty(m_unit, AU::kAudioUnitProperty_ParameterStringFromValue, AU::kAudioUnitScope_Global, m_id,
                                 &request, &size) != AU::noErr ||
        !request.outString)
        return false;
    text = CF::StringGetUTF8(request.outString);
    // The unit hands over a reference to the string, so it is released once the text is copied.
    CF::Release(request.outString);
    return true;
}

char* CAUParamValueToText::ValueToText(double value) const
{
    std::string text;
    if (m_unit && UnitText(value, text))
        return CopyText(text);
    return CopyText(DefaultText(m_valueType, value));
}

bool CAUParamValueToText::TextToValue(const char* text, double& value) const
{
    if (!text || !m_unit)
        return false;
    CF::CFStringRef string = CF::StringCreateWithUTF8(text);
    AU::AudioUnitParameterValueFromString request{m_id, string, 0.0f};
    uint32_t size = sizeof request;
    bool ok = string && AU::AudioUnitGetProperty(m_unit, AU::kAudioUnitProperty_ParameterValueFromString,
                                                 AU::kAudioUnitScope_Global, m_id, &request, &size) == AU::noErr;
    CF::Release(string);
    if (ok) {
        value = request.outValue;
        return true;
    }
    // Reached when the unit offers no conversion or rejects the text, so plain numbers still work.
    return DefaultParse(m_valueType, text, value);
}

DataModel::Objects::IParamValueToText* CAUParamValueToText::Clone() const
{
    // The copy has its own value strings but refers to the same unit.
    return new CAUParamValueToText(m_unit, m_id, m_valueType, m_minimum, m_valueStrings);
}

std::string CAUParamValueToText::DefaultText(uint32_t valueType, double value)
{
    char buffer[64];
    bool whole = valueType == kParamBoolean || valueType == kParamInteger;
    // 3.14159 becomes "3.14", or "3" for the whole-number types. A very large value is cut to the
    // buffer size, not written past it.
    std::snprintf(buffer, sizeof buffer, whole ? "%.0f" : "%.2f", value);
    // snprintf follows the process locale, which may use a decimal comma, while from_chars in
    // DefaultParse accepts only a point.
    if (char* comma = std::strchr(buffer, ','))
        *comma = '.';
    return buffer;
}

bool CAUParamValueToText::DefaultParse(uint32_t valueType, const char* text, double& value)
{
    if (!text)
        return false;
    while (*text == ' ')
        ++text;
    const char* end = text + std::strlen(text);
    // The words must match the whole remaining text, in any letter case; anything else goes on to
    // the integer parser, so "1" and "0" work too.
    if (valueType == kParamBoolean) {
        if (strcasecmp(text, "true") == 0 || strcasecmp(text, "yes") == 0) {
            value = 1;
            return true;
        }
        if (strcasecmp(text, "false") == 0 || strcasecmp(text, "no") == 0) {
            value = 0;
            return true;
        }
    }
    if (valueType == kParamBoolean || valueType == kParamInteger) {
        long long whole = 0;
        auto result = std::from_chars(text, end, whole);
        if (result.ec != std::errc() || result.ptr == text)
            return false;
        value = static_cast<double>(whole);
        return true;
    }
    double real = 0;
    // Parsing stops at the first character that does not fit, so "12.5 dB" gives 12.5. Text
    // without a leading number, or a number out of range, fails and leaves value untouched.
    auto result = std::from_chars(text, end, real);
    if (result.ec != std::errc() || result.ptr == text)
        return false;
    value = real;
    return true;
}

} // namespace Vesk::Audio::AUHost
