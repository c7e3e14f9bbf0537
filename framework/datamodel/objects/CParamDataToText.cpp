#include "framework/datamodel/objects/CParamDataToText.h"

#include <cstring>
#include <memory>

#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/NumberText.h"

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
    if (m_template.EqualsText(textTemplate != nullptr ? textTemplate : ""))
        return;
    m_template = textTemplate;
    m_eventProvider.Notify();
}

char* CParamDataToText::FormatParam(const TIConstCaptureObject<double, IConstParamInfo>& param) const
{
    const IConstParamInfo& info = param.GetInfo();
    const double value = param.GetValue();
    const Core::CCharString text =
        CParamValueToText::ExpandTemplate(m_template.GetString(), [&](const char* name, Core::CCharString& out) {
            auto appendOwned = [&out](char* owned) {
                out.Append(owned);
                delete[] owned;
            };
            if (std::strcmp(name, "value") == 0)
                out.AppendString(m_converter.PrintNumber(value));
            else if (std::strcmp(name, "unit") == 0)
                out.Append(info.GetUnit());
            else if (std::strcmp(name, "min") == 0)
                out.AppendString(m_converter.PrintNumber(info.GetMin()));
            else if (std::strcmp(name, "max") == 0)
                out.AppendString(m_converter.PrintNumber(info.GetMax()));
            else if (std::strcmp(name, "default") == 0)
                out.AppendString(m_converter.PrintNumber(info.GetDefault()));
            else if (std::strcmp(name, "comment") == 0)
                out.Append(info.GetDescription());
            else if (std::strcmp(name, "name") == 0)
                out.Append(info.GetName());
            else if (std::strcmp(name, "display_name") == 0) {
                const Runtime::IClonableNamedObjectsFactory* metadata = info.GetFactory();
                std::unique_ptr<IConstCaptureString> displayName(
                    metadata ? static_cast<IConstCaptureString*>(metadata->CreateNamedObject(
                                   "display_name", Runtime::TTypeInfo<IConstCaptureString>::Id(), nullptr))
                             : nullptr);
                if (displayName)
                    appendOwned(displayName->GetValueText());
                else
                    out.Append(info.GetName());
            } else if (std::strcmp(name, "text_value") == 0) {
                const IParamValueToText* converter = info.GetValueToText();
                if (converter != nullptr)
                    appendOwned(converter->ValueToText(value));
            } else if (std::strcmp(name, "as_string") == 0)
                appendOwned(param.GetValueText());
            else
                return false;
            return true;
        });
    return NumberText::NewText(text.GetString());
}

} // namespace Vesk::DataModel::Objects
