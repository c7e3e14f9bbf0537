#include "framework/datamodel/controls/CBaseParamViewer.h"

#include <cmath>

namespace Vesk::DataModel::Controls {

CBaseParamViewer::CBaseParamViewer()
    : m_valueListener(this, &Core::IUpdate::Update), m_captureListener(&m_paramCapture, &Core::CCapture::BeginCapture),
      m_releaseListener(&m_paramCapture, &Core::CCapture::EndCapture), m_mappingListener(this, &CBaseParamViewer::UpdatePosition)
{
    GetMappingChangedEvent().AddListenerRef(m_mappingListener);
}

CBaseParamViewer::~CBaseParamViewer()
{
    ConnectObject(nullptr);
    GetMappingChangedEvent().RemoveListenerRef(m_mappingListener);
}

void CBaseParamViewer::ConnectObject(const IConstCaptureParam* object)
{
    if (m_object != nullptr) {
        m_object->GetValueChangedEventProvider().RemoveListenerRef(m_valueListener);
        m_object->GetBeginCaptureEventProvider().RemoveListenerRef(m_captureListener);
        m_object->GetEndCaptureEventProvider().RemoveListenerRef(m_releaseListener);
    }
    m_object = object;
    if (object == nullptr) {
        ConnectParamInfo(nullptr);
        return;
    }
    object->GetValueChangedEventProvider().AddListenerRef(m_valueListener);
    object->GetBeginCaptureEventProvider().AddListenerRef(m_captureListener);
    object->GetEndCaptureEventProvider().AddListenerRef(m_releaseListener);
    SetParamInfo(object->GetInfo());
    UpdatePosition();
}

void CBaseParamViewer::Disconnect()
{
    ConnectObject(nullptr);
}

void CBaseParamViewer::UpdatePosition()
{
    if (m_object == nullptr)
        return;
    const double position = ValueToPosition(true, m_object->GetValue());
    if (position == m_position) // a NaN always differs
        return;
    m_position = position;
    m_positionChanged.Notify();
}

bool CBaseParamViewer::IsValueOutOfRange() const
{
    if (m_object == nullptr)
        return false;
    const double value = m_object->GetValue();
    const Objects::IConstParamInfo& info = m_object->GetInfo();
    return value < info.GetMin() || value > info.GetMax();
}

bool CBaseParamViewer::IsValueInView() const
{
    if (m_object == nullptr)
        return false;
    const double position = ValueToPosition(false, m_object->GetValue());
    return position >= 0.0 && position <= 1.0;
}

} // namespace Vesk::DataModel::Controls
