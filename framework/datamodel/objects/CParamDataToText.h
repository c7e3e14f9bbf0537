#pragma once

#include "framework/core/core/CCharString.h"
#include "framework/core/datamodel/CRecordText.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/TICaptureObject.h"
#include "framework/datamodel/objects/CParamValueToText.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::DataModel::Objects {

// Fills a text template from a parameter object ("{text_value} {unit}"): values, range and
// default through the embedded number converter, texts from the parameter's record. Any change of
// the embedded converter's settings notifies this object's listeners.
class CParamDataToText {
public:
    CParamDataToText(const char* format = "%.2f", bool valueSuffix = false, const char* textTemplate = "{value}");
    CParamDataToText(const CParamDataToText&) = delete;
    CParamDataToText& operator=(const CParamDataToText&) = delete;

    // A new text (array new) owned by the caller.
    virtual char* FormatParam(const TIConstCaptureObject<double, IConstParamInfo>& param) const;
    // Appends the same text to out, which keeps its room from one text to the next.
    void AppendParam(const TIConstCaptureObject<double, IConstParamInfo>& param, Core::CCharString& out) const;
    virtual ~CParamDataToText();

    // Notifies only when the template changes.
    void SetTemplate(const char* textTemplate);
    const char* GetTemplate() const { return Core::TextOrEmpty(m_template.Get()); }
    CParamValueToText& GetConverter() { return m_converter; }
    Core::IEventProvider& GetEventProvider() const { return m_eventProvider; }

private:
    void OnConverterChanged();

    CParamValueToText m_converter;
    Core::TCommand<CParamDataToText> m_converterListener;
    // Templates are short: most are kept inside the object.
    CRecordText m_template;
    mutable Core::CEventProvider m_eventProvider;
};

} // namespace Vesk::DataModel::Objects
