#pragma once

#include <atomic>
#include <vector>

#include "framework/core/system/CCriticalSection.h"
#include "framework/datamodel/objects/IIndexedCaptureListener.h"

namespace Vesk::DataModel::Objects {

// The listeners to the captures and value changes of a collection's objects, told in the order they
// were added and with the index of the object that began or ended a capture or changed. Like a thread-safe event provider,
// adding, removing and every notice run under one recursive lock, which is held while the listeners run; notices without
// listeners take no lock. A listener added or removed during a notice may or may not be told of it. Listeners are not owned; each
// is removed before it goes.
class CIndexedCaptureNotices {
public:
    CIndexedCaptureNotices() = default;
    CIndexedCaptureNotices(const CIndexedCaptureNotices&) = delete;
    CIndexedCaptureNotices& operator=(const CIndexedCaptureNotices&) = delete;

    // Any thread but the audio thread (adding allocates).
    void Add(IIndexedCaptureListener& listener);
    void Remove(IIndexedCaptureListener& listener);

    // Any thread: the object at index began or ended a capture.
    void NotifyBegun(int index);
    void NotifyEnded(int index);
    void NotifyValueChanged(int index);

private:
    void Notify(int index, void (IIndexedCaptureListener::*told)(int));

    System::CCriticalSection m_lock;
    std::vector<IIndexedCaptureListener*> m_listeners;
    std::atomic<bool> m_hasListeners{false};
};

} // namespace Vesk::DataModel::Objects
