#pragma once

#include "framework/datamodel/TConstCaptureObjectTimerProxy.h"

namespace Vesk::DataModel {

// The writable timer proxy: writes, text writes and capture gestures go to the source at once;
// a write refreshes the cache and tells the proxy's listeners at once, and the next tick does not
// report the source's echo of it.
template <class T, class Info>
class TCaptureObjectTimerProxy
    : public virtual TICaptureObjectTimerProxy<TIConstCaptureObject<T, Info>, TICaptureObject<T, Info>>,
      public TConstCaptureObjectTimerProxy<T, Info> {
    using Base = TConstCaptureObjectTimerProxy<T, Info>;

public:
    using IObject = TICaptureObject<T, Info>;

    TCaptureObjectTimerProxy(IObject& source, System::ITimerProvider& timerProvider)
        : Base(source, timerProvider), m_writableSource(&source)
    {
    }
    ~TCaptureObjectTimerProxy() override = default;

    void BeginCapture() override
    {
        const bool was = this->m_capturing;
        this->m_capturing = true;
        m_writableSource->BeginCapture();
        if (!was)
            this->m_beginCapture.Notify();
    }
    void EndCapture() override
    {
        const bool was = this->m_capturing;
        this->m_capturing = false;
        m_writableSource->EndCapture();
        if (was)
            this->m_endCapture.Notify();
    }
    void SetValue(T value) override
    {
        if (!this->m_updatesEnabled.load())
            return;
        m_writableSource->SetValue(value);
        AfterWrite();
    }
    void SetValueFromText(const char* text) override
    {
        if (!this->m_updatesEnabled.load())
            return;
        m_writableSource->SetValueFromText(text);
        AfterWrite();
    }

private:
    // The cache takes the source's value as it now stands (which may differ from what was written
    // when the source limits or rejects it); the echo's mark is cleared; listeners hear at once.
    void AfterWrite()
    {
        this->FillCache();
        this->m_dirty.store(false);
        this->m_valueChanged.Notify();
    }

    IObject* m_writableSource;
};

} // namespace Vesk::DataModel
