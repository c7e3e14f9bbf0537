#include "framework/datamodel/controls/CBaseStringViewer.h"

#include <string>

#include "framework/core/core/CCharString.h"
#include "framework/datamodel/controls/ControlCapture.h"

namespace Vesk::DataModel::Controls {

CBaseStringViewer::CBaseStringViewer() : m_valueListener(this, &CBaseStringViewer::OnValueChanged) {}

CBaseStringViewer::~CBaseStringViewer()
{
    if (m_object != nullptr)
        m_object->GetValueChangedEventProvider().RemoveListenerRef(m_valueListener);
}

void CBaseStringViewer::ConnectObject(const IConstCaptureString* object)
{
    std::string before;
    if (m_object != nullptr) {
        const char* text = m_object->GetValue();
        before = text != nullptr ? text : "";
        m_object->GetValueChangedEventProvider().RemoveListenerRef(m_valueListener);
    }
    m_object = object;
    if (object == nullptr)
        return;
    object->GetValueChangedEventProvider().AddListenerRef(m_valueListener);
    const char* now = object->GetValue();
    if (!Core::TextEquals(before.c_str(), now != nullptr ? now : ""))
        m_valueChanged.Notify();
}

CStringViewer::CStringViewer(const IConstCaptureString* object)
{
    if (object != nullptr)
        ConnectObject(object);
}

CStringControl::CStringControl(ICaptureString* object)
{
    if (object != nullptr)
        Connect(object);
}

void CStringControl::Connect(ICaptureString* object)
{
    m_writable = object;
    ConnectObject(object);
}

void CStringControl::SetValue(const char* text)
{
    if (m_writable != nullptr)
        m_writable->SetValue(text);
}

void CStringControl::SetValueFromText(const char* text)
{
    if (m_writable != nullptr)
        m_writable->SetValueFromText(text);
}

void CStringControl::BeginCapture()
{
    BeginControlCapture(m_captured, m_captureEvent, m_writable);
}

void CStringControl::EndCapture()
{
    EndControlCapture(m_captured, m_releaseEvent, m_writable);
}

} // namespace Vesk::DataModel::Controls
