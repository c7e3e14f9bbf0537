#pragma once

#include <memory>

#include "framework/core/core/CCapture.h"
#include "framework/core/events/CEventProvider.h"

namespace Vesk::DataModel {

// The event provider and capture object behind a value wrapper: the ones the creator hands in,
// or, for each one it does not, one the wrapper makes and owns. Holds, in order, the provider
// handed out, the capture queried, the own provider and the own capture. Only an own provider
// is ever notified by the wrapper: a given one is the object's to notify.
class CWrapperProviderAndCapture {
public:
    CWrapperProviderAndCapture(Core::IEventProvider* provider, const Core::IConstCapture* capture)
        : m_valueChangedProvider(provider), m_capture(capture)
    {
        if (m_valueChangedProvider == nullptr) {
            m_ownProvider = std::make_unique<Core::CEventProvider>();
            m_valueChangedProvider = m_ownProvider.get();
        }
        if (m_capture == nullptr) {
            m_ownCapture = std::make_unique<Core::CCapture>();
            m_capture = m_ownCapture.get();
        }
    }
    CWrapperProviderAndCapture(const CWrapperProviderAndCapture&) = delete;
    CWrapperProviderAndCapture& operator=(const CWrapperProviderAndCapture&) = delete;

    // Never null.
    Core::IEventProvider& GetValueChangedEventProvider() const { return *m_valueChangedProvider; }
    // Never null.
    const Core::IConstCapture& GetCapture() const { return *m_capture; }
    // The capture the wrapper made, null when one was handed in.
    Core::CCapture* GetOwnCapture() const { return m_ownCapture.get(); }

    void NotifyOwnProvider()
    {
        if (m_ownProvider != nullptr)
            m_ownProvider->Notify();
    }

private:
    Core::IEventProvider* m_valueChangedProvider;
    const Core::IConstCapture* m_capture;
    std::unique_ptr<Core::CEventProvider> m_ownProvider;
    std::unique_ptr<Core::CCapture> m_ownCapture;
};

} // namespace Vesk::DataModel
