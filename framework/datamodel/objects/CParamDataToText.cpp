#include "framework/datamodel/objects/CParamDataToText.h"

#include <memory>
#include <string_view>

#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::DataModel::Objects {

CParamDataToText::CParamDataToText(const char* format, bool valueSuffix, const char* textTemplate)
    : m_converter(format, valueSuffix, "{value}"), m_converterListener(this, &CParamDataToText::OnConverterChanged),
      m_template(textTemplate)
{
    m_converter.GetEventProvider().AddListenerRef(m_converterListener);
}

CParamDataToText::~CParamDataToText()
{
    m_converter.GetEventProvider().RemoveListenerRef(m_converterListener);
}

void CParamDataToText::OnConverterChanged()
{
    m_eventProvider.Notify();
}

void CParamDataToText::SetTemplate(const char* textTemplate)
{
    if (Core::TextEquals(GetTemplate(), Core::TextOrEmpty(textTemplate)))
        return;
    m_template.Assign(textTemplate);
    m_eventProvider.Notify();
}

char* CParamDataToText::FormatParam(const TIConstCaptureObject<double, IConstParamInfo>& param) const
{
    Core::CCharString text;
    AppendParam(param, text);
    return CParamValueToText::TakeText(text);
}

void CParamDataToText::AppendParam(const TIConstCaptureObject<double, IConstParamInfo>& param, Core::CCharString& text) const
{
    const IConstParamInfo& info = param.GetInfo();
    const double value = param.GetValue();
    CParamValueToText::AppendExpanded(GetTemplate(), text, [&](std::string_view name, Core::CCharString& out) {
        auto appendOwned = [&out](char* owned) {
            out.Append(owned);
            delete[] owned;
        };
        if (name == "value")
            m_converter.AppendNumber(value, out);
        else if (name == "unit")
            out.Append(info.GetUnit());
        else if (name == "min")
            m_converter.AppendNumber(info.GetMin(), out);
        else if (name == "max")
            m_converter.AppendNumber(info.GetMax(), out);
        else if (name == "default")
            m_converter.AppendNumber(info.GetDefault(), out);
        else if (name == "comment")
            out.Append(info.GetDescription());
        else if (name == "name")
            out.Append(info.GetName());
        else if (name == "display_name") {
            const Runtime::IClonableNamedObjectsFactory* metadata = info.GetFactory();
            std::unique_ptr<IConstCaptureString> displayName(
                metadata ? static_cast<IConstCaptureString*>(metadata->CreateNamedObject(
                               "display_name", Runtime::TTypeInfo<IConstCaptureString>::Id(), nullptr))
                         : nullptr);
            if (displayName)
                appendOwned(displayName->GetValueText());
            else
                out.Append(info.GetName());
        } else if (name == "text_value") {
            const IParamValueToText* converter = info.GetValueToText();
            if (converter != nullptr)
                converter->AppendValueText(value, out);
        } else if (name == "as_string")
            appendOwned(param.GetValueText());
        else
            return false;
        return true;
    });
}

} // namespace Vesk::DataModel::Objects
