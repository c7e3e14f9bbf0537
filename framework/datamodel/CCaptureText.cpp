#include "framework/datamodel/CCaptureText.h"

namespace Vesk::DataModel {

CCaptureText::CCaptureText(const char* text) : m_text(text) {}

CCaptureText::~CCaptureText() = default;

Core::IEventProvider& CCaptureText::GetValueChangedEventProvider() const
{
    return m_valueChangedProvider;
}

const char* CCaptureText::GetValue() const
{
    return m_text.GetString();
}

void CCaptureText::SetValue(const char* text)
{
    // Copy first: text may point into the stored string itself.
    Core::CCharString copy(text);
    m_text.SetFromString(copy, true);
    m_valueChangedProvider.Notify();
}

Core::IEventProvider& CCaptureText::GetBeginCaptureEventProvider() const
{
    return m_beginCaptureProvider;
}

Core::IEventProvider& CCaptureText::GetEndCaptureEventProvider() const
{
    return m_endCaptureProvider;
}

bool CCaptureText::IsCapturing() const
{
    return m_capturing;
}

void CCaptureText::BeginCapture()
{
    if (m_capturing)
        return;
    m_capturing = true;
    m_beginCaptureProvider.Notify();
}

void CCaptureText::EndCapture()
{
    if (!m_capturing)
        return;
    m_capturing = false;
    m_endCaptureProvider.Notify();
}

} // namespace Vesk::DataModel
