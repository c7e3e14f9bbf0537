#include "framework/datamodel/controls/CBaseParamTextViewer.h"

#include <memory>
#include <utility>

#include "framework/datamodel/controls/ControlCapture.h"

namespace Vesk::DataModel::Controls {

CBaseParamTextViewer::CBaseParamTextViewer(const IConstCaptureParam* object)
    : m_converter("%.1f", false, "{as_string}"), m_valueListener(this, &Core::IUpdate::Update),
      m_infoListener(this, &CBaseParamTextViewer::UpdateTextCommand)
{
    m_converter.GetEventProvider().AddListenerRef(m_valueListener);
    if (object != nullptr) {
        const std::uint32_t type = object->GetInfo().GetValueType();
        if (type == Objects::kParamBoolean || type == Objects::kParamInteger || type == Objects::kParamTrigger)
            m_converter.GetConverter().SetFormat("%.0f");
        Connect(object);
    }
}

CBaseParamTextViewer::~CBaseParamTextViewer()
{
    if (m_object != nullptr) {
        m_object->GetValueChangedEventProvider().RemoveListenerRef(m_valueListener);
        m_object->GetInfo().GetEventProvider().RemoveListenerRef(m_infoListener);
    }
    m_converter.GetEventProvider().RemoveListenerRef(m_valueListener);
}

void CBaseParamTextViewer::UpdateTextCommand()
{
    UpdateText();
}

void CBaseParamTextViewer::SetText(const char* text)
{
    m_text.SetString(Core::TextOrEmpty(text), false);
}

bool CBaseParamTextViewer::UpdateText()
{
    if (m_object == nullptr)
        return true;
    m_nextText.Clear(false);
    m_converter.AppendParam(*m_object, m_nextText);
    if (!Core::TextEquals(m_nextText.GetString(), m_text.GetString())) {
        std::swap(m_text, m_nextText);
        m_textChanged.Notify();
    }
    return true;
}

void CBaseParamTextViewer::Connect(const IConstCaptureParam* object)
{
    if (m_object != nullptr) {
        m_object->GetValueChangedEventProvider().RemoveListenerRef(m_valueListener);
        m_object->GetInfo().GetEventProvider().RemoveListenerRef(m_infoListener);
    }
    m_object = object;
    if (object == nullptr)
        return;
    object->GetValueChangedEventProvider().AddListenerRef(m_valueListener);
    object->GetInfo().GetEventProvider().AddListenerRef(m_infoListener);
    UpdateText();
}

bool CBaseParamTextViewer::TextToValue(const char* text, double& value, std::uint32_t valueType)
{
    if (text == nullptr)
        return false;
    if (valueType == Objects::kParamInteger) {
        int parsed = 0;
        if (Core::ParseInt(text, parsed) <= 0)
            return false;
        value = parsed;
        return true;
    }
    if (valueType == Objects::kParamBoolean || valueType == Objects::kParamTrigger) {
        int parsed = 0;
        if (Core::ParseInt(text, parsed) > 0) {
            value = parsed;
            return true;
        }
        if (Core::TextEquals(text, "true") || Core::TextEquals(text, "yes")) {
            value = 1.0;
            return true;
        }
        if (Core::TextEquals(text, "false") || Core::TextEquals(text, "no")) {
            value = 0.0;
            return true;
        }
        return false;
    }
    double parsed = 0.0;
    if (Core::ParseDouble(text, parsed) <= 0)
        return false;
    value = parsed;
    return true;
}

CParamTextControl::CParamTextControl(ICaptureParam* parameter) : CBaseParamTextViewer(parameter)
{
    m_parameter = parameter;
}

void CParamTextControl::Connect(ICaptureParam* parameter)
{
    m_parameter = parameter;
    CBaseParamTextViewer::Connect(parameter);
}

void CParamTextControl::BeginCapture()
{
    BeginControlCapture(m_captured, m_captureEvent, m_parameter);
}

void CParamTextControl::EndCapture()
{
    EndControlCapture(m_captured, m_releaseEvent, m_parameter);
}

void CParamTextControl::SetValue(const char* text)
{
    SetText(text);
    if (m_parameter != nullptr)
        m_parameter->SetValueFromText(text);
    m_textChanged.Notify();
    UpdateText();
}

} // namespace Vesk::DataModel::Controls
