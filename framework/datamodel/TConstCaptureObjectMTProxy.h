#pragma once

#include <atomic>
#include <mutex>
#include <type_traits>

#include "framework/core/core/CCharString.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/datamodel/CProxyPoster.h"
#include "framework/datamodel/TICaptureObjectProxy.h"
#include "framework/datamodel/TProxyValueCache.h"

namespace Vesk::DataModel {

template <class IConstObject, class CInfo>
class TConstCaptureObjectMTProxy;

// Lets code on one thread (the proxy thread) use a capture object that belongs to another (the
// source thread) through the same capture interfaces. The proxy keeps its own copy of the value,
// the value text, the info record and the capture state. Copies are refreshed by short commands
// run on the source thread through the source invoker (the proxy side waits); the source's
// notifications come back as flags plus, with a proxy invoker, a post of the update pass to the
// proxy thread. Without a proxy invoker the proxy polls: reads deliver what is pending.
//
// Lock order: the proxy's own lock is taken on the proxy side only, then the source thread is
// waited for; code on the source thread never takes it. The source thread never waits for the
// proxy thread. A source that changes continuously has at most one update waiting in the proxy
// thread's queue, and nothing posted runs after the proxy is gone.
template <class T, class Info, class CInfo>
class TConstCaptureObjectMTProxy<TIConstCaptureObject<T, Info>, CInfo>
    : public virtual TIConstCaptureObjectProxy<TIConstCaptureObject<T, Info>> {
public:
    using IConstObject = TIConstCaptureObject<T, Info>;
    using Kind = TCaptureObjectKind<Info>;
    using Cache = TProxyValueCache<T, typename Kind::Equal>;

    // proxyInvoker may be null (polling mode); sourceInvoker must not be. Both and the source must
    // outlive the proxy.
    TConstCaptureObjectMTProxy(const IConstObject& source, System::IThreadInvoker* proxyInvoker,
                               System::IThreadInvoker* sourceInvoker)
        : m_proxyInvoker(proxyInvoker), m_sourceInvoker(sourceInvoker), m_polling(proxyInvoker == nullptr), m_source(&source),
          m_onValueChanged(this, &TConstCaptureObjectMTProxy::OnSourceValueChanged),
          m_onBeginCapture(this, &TConstCaptureObjectMTProxy::OnSourceBeginCapture),
          m_onEndCapture(this, &TConstCaptureObjectMTProxy::OnSourceEndCapture),
          m_onInfoChanged(this, &TConstCaptureObjectMTProxy::OnSourceInfoChanged),
          m_update(static_cast<IProxyValueUpdate*>(this), &IProxyValueUpdate::UpdateValue),
          m_applyCaptureState(this, &TConstCaptureObjectMTProxy::ApplyCaptureState),
          m_refreshValue(this, &TConstCaptureObjectMTProxy::RefreshValue),
          m_refreshText(this, &TConstCaptureObjectMTProxy::RefreshText),
          m_refreshInfo(this, &TConstCaptureObjectMTProxy::RefreshInfo)
    {
        Core::TCommand<TConstCaptureObjectMTProxy> connect(this, &TConstCaptureObjectMTProxy::Connect);
        m_sourceInvoker->Invoke(&connect, false);
    }

    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_valueChanged; }
    ~TConstCaptureObjectMTProxy() override
    {
        // Posts still queued become harmless first; then the source side lets go of the proxy.
        m_poster.Cancel();
        Core::TCommand<TConstCaptureObjectMTProxy> disconnect(this, &TConstCaptureObjectMTProxy::Disconnect);
        m_sourceInvoker->Invoke(&disconnect, false);
    }
    // The cached value, refreshed first when stale. For the object kinds the reference denotes
    // the cached copy, valid until the next refresh.
    T GetValue() const override
    {
        auto* self = Mutable();
        if (m_polling)
            self->UpdateValue();
        if (m_valueStale.load())
            self->RefreshUnderLock(self->m_refreshValue);
        return m_cache.Get();
    }
    const IConstObjectInfo& GetObjectInfo() const override { return GetInfoRecord(); }
    const Info& GetInfo() const override { return GetInfoRecord(); }
    char* GetValueText() const override
    {
        auto* self = Mutable();
        if (m_polling)
            self->UpdateValue();
        if (m_textStale.load())
            self->RefreshUnderLock(self->m_refreshText);
        return Core::DuplicateText(m_text.GetString());
    }
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_beginCapture; }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_endCapture; }
    bool IsCapturing() const override
    {
        if (m_polling)
            Mutable()->ApplyCaptureState();
        return m_capturing.load();
    }
    void UpdateValue() override
    {
        std::lock_guard<System::CCriticalSection> guard(m_lock);
        if (!m_enabled.load())
            return;
        if (m_valueChangePending.exchange(false))
            m_valueChanged.Notify();
        if (m_infoChangePending.exchange(false)) {
            if (m_infoStale.load())
                RefreshUnderLock(m_refreshInfo);
            InfoNotifier().Notify();
        }
    }
    void EnableUpdates(bool enable) override
    {
        std::lock_guard<System::CCriticalSection> guard(m_lock);
        m_enabled.store(enable);
    }

protected:
    TConstCaptureObjectMTProxy* Mutable() const { return const_cast<TConstCaptureObjectMTProxy*>(this); }

    const CInfo& GetInfoRecord() const
    {
        if (m_polling && m_infoStale.load())
            Mutable()->RefreshUnderLock(Mutable()->m_refreshInfo);
        return m_info;
    }

    // Runs a refresh command on the source thread while holding the proxy's lock, unless
    // updates are disabled.
    void RefreshUnderLock(Core::ICommand& refresh)
    {
        std::lock_guard<System::CCriticalSection> guard(m_lock);
        if (m_enabled.load())
            m_sourceInvoker->Invoke(&refresh, false);
    }

    // Runs command on the source thread and waits for it.
    void InvokeOnSource(Core::ICommand& command) { m_sourceInvoker->Invoke(&command, false); }

    void ApplyCaptureState()
    {
        const bool sourceCapturing = m_sourceCapturing.load();
        if (sourceCapturing == m_capturing.load())
            return;
        m_capturing.store(sourceCapturing);
        if (sourceCapturing)
            m_beginCapture.Notify();
        else
            m_endCapture.Notify();
    }

    // Source thread. Stale is cleared before the source is read, so a change that comes while
    // it is read stays marked.
    void RefreshValue()
    {
        m_valueStale.store(false);
        m_cache.Set(m_source->GetValue());
    }
    void RefreshText()
    {
        m_textStale.store(false);
        char* text = m_source->GetValueText();
        m_text = text != nullptr ? text : "";
        delete[] text;
    }
    void RefreshInfo()
    {
        m_infoStale.store(false);
        // The copy keeps its own clone of the metadata, so nothing the proxy hands out can dangle
        // when the source's record replaces its metadata.
        Core::CEventProvider& events = InfoNotifier();
        events.SetEnabled(false);
        m_info.CopyFrom(m_source->GetInfo());
        events.SetEnabled(true);
    }

    Core::CEventProvider& InfoNotifier() const { return dynamic_cast<Core::CEventProvider&>(m_info.GetEventProvider()); }

    mutable Core::CEventProvider m_valueChanged;
    mutable Core::CEventProvider m_beginCapture;
    mutable Core::CEventProvider m_endCapture;
    // Null while a write through the proxy pushes to the source, so the echo posts nothing.
    std::atomic<System::IThreadInvoker*> m_proxyInvoker;
    System::IThreadInvoker* m_sourceInvoker;
    const bool m_polling;
    mutable Cache m_cache;
    CInfo m_info;
    std::atomic<bool> m_valueStale{true};
    std::atomic<bool> m_infoStale{true};
    std::atomic<bool> m_textStale{true};
    std::atomic<bool> m_valueChangePending{false};
    std::atomic<bool> m_infoChangePending{false};
    std::atomic<bool> m_capturing{false};
    std::atomic<bool> m_sourceCapturing{false};
    Core::CCharString m_text;
    const IConstObject* m_source;
    std::atomic<bool> m_enabled{true};
    mutable System::CCriticalSection m_lock;

private:
    // Source thread.
    void Connect()
    {
        m_source->GetBeginCaptureEventProvider().AddListenerRef(m_onBeginCapture);
        m_source->GetEndCaptureEventProvider().AddListenerRef(m_onEndCapture);
        m_source->GetValueChangedEventProvider().AddListenerRef(m_onValueChanged);
        m_source->GetObjectInfo().GetEventProvider().AddListenerRef(m_onInfoChanged);
        RefreshValue();
        RefreshInfo();
        const bool capturing = m_source->IsCapturing();
        m_capturing.store(capturing);
        m_sourceCapturing.store(capturing);
    }
    void Disconnect()
    {
        m_source->GetBeginCaptureEventProvider().RemoveListenerRef(m_onBeginCapture);
        m_source->GetEndCaptureEventProvider().RemoveListenerRef(m_onEndCapture);
        m_source->GetValueChangedEventProvider().RemoveListenerRef(m_onValueChanged);
        m_source->GetObjectInfo().GetEventProvider().RemoveListenerRef(m_onInfoChanged);
    }

    // Handlers: inside the source's notifications, on the notifying thread; no lock.
    void OnSourceValueChanged()
    {
        m_textStale.store(true);
        m_valueChangePending.store(true);
        m_valueStale.store(true);
        PostUpdate();
    }
    void OnSourceBeginCapture()
    {
        m_sourceCapturing.store(true);
        if (!m_capturing.load())
            PostCaptureState();
    }
    void OnSourceEndCapture()
    {
        m_sourceCapturing.store(false);
        if (m_capturing.load())
            PostCaptureState();
    }
    void OnSourceInfoChanged()
    {
        m_infoStale.store(true);
        m_infoChangePending.store(true);
        PostUpdate();
    }
    void PostUpdate()
    {
        if (System::IThreadInvoker* invoker = m_proxyInvoker.load())
            m_poster.Post(*invoker, m_update, &m_updatePosted);
    }
    void PostCaptureState()
    {
        if (System::IThreadInvoker* invoker = m_proxyInvoker.load())
            m_poster.Post(*invoker, m_applyCaptureState, &m_capturePosted);
    }

    Core::TCommand<TConstCaptureObjectMTProxy> m_onValueChanged;
    Core::TCommand<TConstCaptureObjectMTProxy> m_onBeginCapture;
    Core::TCommand<TConstCaptureObjectMTProxy> m_onEndCapture;
    Core::TCommand<TConstCaptureObjectMTProxy> m_onInfoChanged;
    Core::TCommand<IProxyValueUpdate> m_update;
    Core::TCommand<TConstCaptureObjectMTProxy> m_applyCaptureState;

protected:
    Core::TCommand<TConstCaptureObjectMTProxy> m_refreshValue;
    Core::TCommand<TConstCaptureObjectMTProxy> m_refreshText;
    Core::TCommand<TConstCaptureObjectMTProxy> m_refreshInfo;

private:
    std::atomic<bool> m_updatePosted{false};
    std::atomic<bool> m_capturePosted{false};
    CProxyPoster m_poster;
};

} // namespace Vesk::DataModel
