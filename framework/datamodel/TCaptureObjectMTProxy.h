#pragma once

#include "framework/core/core/ICapture.h"
#include "framework/datamodel/TConstCaptureObjectMTProxy.h"

namespace Vesk::DataModel {

template <class IObject, class IConstObject, class CInfo>
class TCaptureObjectMTProxy;

// The writable multi-thread proxy: writes, text writes and capture gestures are carried out on
// the source thread, synchronously, from the proxy thread.
template <class T, class Info, class CInfo>
class TCaptureObjectMTProxy<TICaptureObject<T, Info>, TIConstCaptureObject<T, Info>, CInfo>
    : public virtual TICaptureObjectProxy<TIConstCaptureObject<T, Info>, TICaptureObject<T, Info>>,
      public TConstCaptureObjectMTProxy<TIConstCaptureObject<T, Info>, CInfo> {
    using Base = TConstCaptureObjectMTProxy<TIConstCaptureObject<T, Info>, CInfo>;

public:
    using IObject = TICaptureObject<T, Info>;

    TCaptureObjectMTProxy(IObject& source, System::IThreadInvoker* proxyInvoker, System::IThreadInvoker* sourceInvoker)
        : Base(source, proxyInvoker, sourceInvoker), m_writableSource(&source)
    {
    }
    ~TCaptureObjectMTProxy() override = default;

    void BeginCapture() override { Capture(true); }
    void EndCapture() override { Capture(false); }

    // The source's SetValue always runs (also with the value already cached, and while updates
    // are disabled); the proxy's listeners hear of it at once when the value counts as a change,
    // and once more from the next update pass (the echo's pending mark).
    void SetValue(T value) override
    {
        if (this->m_valueStale.load())
            this->RefreshUnderLock(this->m_refreshValue);
        const bool change = this->m_cache.Differs(value);
        if (change)
            this->m_cache.Replace(value);
        Core::TCommand<TCaptureObjectMTProxy> push(this, &TCaptureObjectMTProxy::PushValue);
        this->InvokeOnSource(push);
        if (change)
            this->m_valueChanged.Notify();
    }
    void SetValueFromText(const char* text) override
    {
        this->m_text = text != nullptr ? text : "";
        Core::TCommand<TCaptureObjectMTProxy> push(this, &TCaptureObjectMTProxy::PushText);
        this->InvokeOnSource(push);
    }

private:
    void Capture(bool begin)
    {
        const bool was = this->m_capturing.exchange(begin);
        Core::TCommand<Core::ICapture> command(static_cast<Core::ICapture*>(m_writableSource),
                                               begin ? &Core::ICapture::BeginCapture : &Core::ICapture::EndCapture);
        this->InvokeOnSource(command);
        if (begin && !was)
            this->m_beginCapture.Notify();
        else if (!begin && was)
            this->m_endCapture.Notify();
    }

    // Source thread, while the proxy thread waits.
    void PushValue()
    {
        System::IThreadInvoker* invoker = this->m_proxyInvoker.exchange(nullptr);
        m_writableSource->SetValue(this->m_cache.Get());
        this->m_valueStale.store(false);
        this->m_proxyInvoker.store(invoker);
    }
    void PushText()
    {
        this->m_textStale.store(true);
        m_writableSource->SetValueFromText(this->m_text.GetString());
    }

    IObject* m_writableSource;
};

} // namespace Vesk::DataModel
