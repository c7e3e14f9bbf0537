/*
 * Keeps one begin/end state and notifies listeners of each change; begins do not nest, so after
 * two BeginCapture calls one EndCapture ends the capture.
 */
#include "framework/core/core/CCapture.h"

namespace Vesk::Core {

CCapture::~CCapture() = default;

IEventProvider& CCapture::GetBeginCaptureEventProvider() const
{
    return m_begin;
}

IEventProvider& CCapture::GetEndCaptureEventProvider() const
{
    return m_end;
}

bool CCapture::IsCapturing() const
{
    return m_capturing;
}

void CCapture::BeginCapture()
{
    if (m_capturing)
        return;
    m_capturing = true;
    m_begin.Notify();
}

void CCapture::EndCapture()
{
    if (!m_capturing)
        return;
    m_capturing = false;
    m_end.Notify();
}

} // namespace Vesk::Core
