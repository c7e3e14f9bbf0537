#pragma once

#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/TBaseCaptureObjectLink.h"
#include "framework/datamodel/objects/CParamDataToText.h"

namespace Vesk::DataModel::Objects {

// Writes the text of a parameter into a string object whenever the parameter, its record or the
// link's formatting changes. The default template "{as_string}" gives the parameter's own text.
class CCaptureParamToStringLink : public TBaseCaptureObjectLink<IConstCaptureParam, ICaptureString> {
public:
    CCaptureParamToStringLink(IConstCaptureParam* source = nullptr, ICaptureString* target = nullptr);
    ~CCaptureParamToStringLink() override;

    void Update() override;
    void OnSourceDisconnected() override;
    void OnSourceConnected() override;
    void OnFormatChanged();
    void OnSourceInfoChanged();

    // The owner sets the template and the number formatting through it.
    CParamDataToText& GetConverter() { return m_converter; }

private:
    CParamDataToText m_converter;
    Core::TCommand<CCaptureParamToStringLink> m_converterListener;
    Core::TCommand<CCaptureParamToStringLink> m_sourceInfoListener;
};

} // namespace Vesk::DataModel::Objects
