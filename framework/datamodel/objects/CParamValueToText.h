#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "framework/core/core/CCharString.h"
#include "framework/core/datamodel/CRecordText.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/datamodel/objects/IParamValueToText.h"

namespace Vesk::DataModel::Objects {

// The general number converter: a printf pattern with one floating conversion, a text template
// in which "{value}" stands for the printed number, optional SI prefixes, significant digits and
// trailing-zero removal. Numbers are printed and parsed in the "C" locale.
class CParamValueToText : public virtual IParamValueToText {
public:
    // An invalid format (anything but one floating conversion) is replaced by "%.2f".
    CParamValueToText(const char* format = "%.2f", bool valueSuffix = false, const char* textTemplate = "{value}");
    // Copies the settings; the copy's value format starts empty and it has no listeners.
    CParamValueToText(const CParamValueToText& other);
    CParamValueToText& operator=(const CParamValueToText&) = delete;
    ~CParamValueToText() override;

    char* ValueToText(double value) const override;
    void AppendValueText(double value, Core::CCharString& out) const override;
    bool TextToValue(const char* text, double& value) const override;
    IParamValueToText* Clone() const override;

    // "%.0f" for booleans, integers and triggers, "%.2f" otherwise.
    static char* FormatDefault(std::uint32_t valueType, double value);
    // The skin's short form (".1", "+.1", "02.3"): flags, width and precision of one floating
    // conversion, without its "%"; empty is valid. The short form with its conversion letter
    // (".1f", what GetValueFormat publishes after SetFormat) is accepted too. A text that starts
    // with "%" (the printf form, or "%" alone) is not a value format.
    static bool IsValidValueFormat(const char* text);

    // Whether other shows and reads every value as this converter does: every setting the same.
    bool ConvertsAlike(const CParamValueToText& other) const;
    // An invalid pattern is ignored.
    void SetFormat(const char* format);
    void SetValueFormat(const char* text);
    const char* GetValueFormat() const { return m_valueFormat.GetString(); }
    const char* GetFormat() const { return Core::TextOrEmpty(m_format.Get()); }
    const char* GetTemplate() const { return Core::TextOrEmpty(m_template.Get()); }
    Core::IEventProvider& GetEventProvider() const { return m_eventProvider; }

    void SetValueSuffix(bool valueSuffix);
    void SetSignificantDigits(std::int32_t digits);
    void SetDropTrailingZeros(bool drop);
    void SetAddSpaceAfterValue(bool add);
    bool GetValueSuffix() const { return m_valueSuffix != 0; }
    std::int32_t GetSignificantDigits() const { return m_significantDigits; }
    bool GetDropTrailingZeros() const { return m_dropTrailingZeros != 0; }
    bool GetAddSpaceAfterValue() const { return m_addSpaceAfterValue != 0; }

    // Appends the printed number with every setting applied (what "{value}" becomes) to out.
    void AppendNumber(double value, Core::CCharString& out) const;
    // Expands a template: literal text copied, "{{" gives "{", each placeholder replaced by what
    // replace appends for it (replace gets the placeholder's name as a view into the template and
    // answers false to copy the placeholder unchanged).
    template <class Replace>
    static Core::CCharString ExpandTemplate(const char* textTemplate, Replace replace);
    // The same expansion appended to out, which keeps its room from one text to the next.
    template <class Replace>
    static void AppendExpanded(const char* textTemplate, Core::CCharString& out, Replace replace);
    // The expanded text handed over as a new text (array new) owned by the caller, without a copy.
    static char* TakeText(Core::CCharString& text);

private:
    static constexpr int kExpansionRoom = 32;

    // Template and format are short and copied with every copy of a record: kept inside the
    // converter. The value format is empty unless a skin sets it.
    CRecordText m_template;
    CRecordText m_format;
    Core::CCharString m_valueFormat;
    std::uint8_t m_valueSuffix;
    mutable Core::CEventProvider m_eventProvider;
    std::int32_t m_significantDigits = -1;
    std::uint8_t m_dropTrailingZeros = 0;
    std::uint8_t m_addSpaceAfterValue = 0;
};

template <class Replace>
Core::CCharString CParamValueToText::ExpandTemplate(const char* textTemplate, Replace replace)
{
    Core::CCharString result;
    AppendExpanded(textTemplate, result, replace);
    return result;
}

template <class Replace>
void CParamValueToText::AppendExpanded(const char* textTemplate, Core::CCharString& result, Replace replace)
{
    if (textTemplate == nullptr || *textTemplate == '\0')
        return;
    // Room for the template and what its placeholders usually give, at once.
    result.Reserve(result.GetLength() + static_cast<int>(std::strlen(textTemplate)) + kExpansionRoom);
    const char* p = textTemplate;
    while (*p != '\0') {
        if (p[0] == '{' && p[1] == '{') {
            result.AppendN("{", 1);
            p += 2;
            continue;
        }
        if (*p == '{') {
            const char* close = p + 1;
            while (*close != '\0' && *close != '}')
                ++close;
            if (*close == '\0') {
                result.Append(p); // no closing brace: the rest as it is
                break;
            }
            const std::string_view name(p + 1, static_cast<std::size_t>(close - p - 1));
            if (!replace(name, result))
                result.AppendN(p, static_cast<int>(close - p + 1));
            p = close + 1;
            continue;
        }
        const char* next = p;
        while (*next != '\0' && *next != '{')
            ++next;
        result.AppendN(p, static_cast<int>(next - p));
        p = next;
    }
}

} // namespace Vesk::DataModel::Objects
