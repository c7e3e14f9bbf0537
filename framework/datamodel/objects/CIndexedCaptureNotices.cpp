#include "framework/datamodel/objects/CIndexedCaptureNotices.h"

#include <algorithm>
#include <mutex>

namespace Vesk::DataModel::Objects {

void CIndexedCaptureNotices::Add(IIndexedCaptureListener& listener)
{
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    m_listeners.push_back(&listener);
    m_hasListeners.store(true, std::memory_order_release);
}

void CIndexedCaptureNotices::Remove(IIndexedCaptureListener& listener)
{
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    const auto found = std::find(m_listeners.begin(), m_listeners.end(), &listener);
    if (found != m_listeners.end())
        m_listeners.erase(found);
    m_hasListeners.store(!m_listeners.empty(), std::memory_order_release);
}

void CIndexedCaptureNotices::NotifyBegun(int index)
{
    Notify(index, &IIndexedCaptureListener::OnCaptureBegun);
}

void CIndexedCaptureNotices::NotifyEnded(int index)
{
    Notify(index, &IIndexedCaptureListener::OnCaptureEnded);
}

void CIndexedCaptureNotices::NotifyValueChanged(int index)
{
    Notify(index, &IIndexedCaptureListener::OnValueChanged);
}

void CIndexedCaptureNotices::Notify(int index, void (IIndexedCaptureListener::*told)(int))
{
    // As without listeners when one is being added: as if this notice came just before.
    if (!m_hasListeners.load(std::memory_order_acquire))
        return;
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    // By position, read again after each listener: one may add or remove listeners.
    for (size_t i = 0; i < m_listeners.size(); ++i)
        (m_listeners[i]->*told)(index);
}

} // namespace Vesk::DataModel::Objects
