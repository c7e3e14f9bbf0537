#pragma once

#include "framework/core/core/IEnable.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/IDisconnectAndPause.h"

namespace Vesk::DataModel {

// The machinery every link shares: it follows a source object (TConst, read-only) and writes a
// target object (T, writable) while enabled and not paused, and passes the source's captures on
// to the target. A link never owns either object; whoever owns them disconnects or destroys the
// link first. Links run on the thread of the objects they connect and take no lock; feedback
// loops end at the event providers, which do not re-enter a listener that is still running.
//
// Releases that the link makes on its own (on disable, on resume, at the end of a glide) reach
// the target only with capture forwarding on, as the source's own releases do: a link that does
// not forward captures never releases a target it did not capture.
template <class TConst, class T>
class TBaseCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause {
public:
    TBaseCaptureObjectLink(TConst* source, T* target)
        : m_valueListener(this, &TBaseCaptureObjectLink::OnSourceValueChanged),
          m_captureListener(this, &TBaseCaptureObjectLink::OnSourceCapture),
          m_releaseListener(this, &TBaseCaptureObjectLink::OnSourceRelease)
    {
        SetSource(source);
        SetTarget(target);
    }
    TBaseCaptureObjectLink(const TBaseCaptureObjectLink&) = delete;
    TBaseCaptureObjectLink& operator=(const TBaseCaptureObjectLink&) = delete;

    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider* GetEnableEventProvider() override { return &m_enableEvent; }
    // No release reaches the former target.
    ~TBaseCaptureObjectLink() override
    {
        OnTargetDisconnecting();
        m_target = nullptr;
        OnTargetConnected();
        SetSource(nullptr);
        m_enabled = false;
    }
    void SetEnabled(bool enabled) override
    {
        if (enabled == m_enabled)
            return;
        if (m_source != nullptr) {
            if (enabled)
                EnableSteps();
            else
                DisableSteps();
        }
        m_enabled = enabled;
        m_enableEvent.Notify();
    }
    void Pause(bool pause) override
    {
        if (pause == m_paused)
            return;
        m_paused = pause;
        if (pause || !m_enabled || m_source == nullptr)
            return;
        DisableSteps();
        EnableSteps();
    }
    void Disconnect() override
    {
        OnTargetDisconnecting();
        m_target = nullptr;
        OnTargetConnected();
        SetSource(nullptr);
    }

    virtual void Update() = 0;
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    // After the listeners left the old source (still set).
    virtual void OnSourceDisconnected() {}
    virtual void OnSourceConnected() {}
    virtual void OnTargetDisconnecting() {}
    virtual void OnTargetConnected() {}
    virtual void OnSourceCapture()
    {
        if (m_paused || !m_enabled || m_target == nullptr)
            return;
        m_sourceCaptured = true;
        if (m_captureForwarding)
            m_target->BeginCapture();
    }
    virtual void OnSourceValueChanged()
    {
        if (!m_paused && m_enabled)
            Update();
    }
    virtual void OnSourceRelease()
    {
        if (m_paused || !m_enabled || m_target == nullptr)
            return;
        m_sourceCaptured = false;
        if (m_captureForwarding)
            m_target->EndCapture();
    }

    // Connecting a source to an enabled link passes on a capture in progress and writes the
    // target at once (unless trigger on modify is set).
    void SetSource(TConst* source)
    {
        const bool enabled = m_enabled;
        SetEnabled(false);
        if (m_source != nullptr) {
            m_source->GetValueChangedEventProvider().RemoveListenerRef(m_valueListener);
            m_source->GetBeginCaptureEventProvider().RemoveListenerRef(m_captureListener);
            m_source->GetEndCaptureEventProvider().RemoveListenerRef(m_releaseListener);
        }
        OnSourceDisconnected();
        m_source = source;
        if (m_source != nullptr) {
            m_source->GetValueChangedEventProvider().AddListenerRef(m_valueListener);
            m_source->GetBeginCaptureEventProvider().AddListenerRef(m_captureListener);
            m_source->GetEndCaptureEventProvider().AddListenerRef(m_releaseListener);
        }
        OnSourceConnected();
        SetEnabled(enabled);
    }
    void SetTarget(T* target)
    {
        OnTargetDisconnecting();
        m_target = target;
        OnTargetConnected();
        if (!m_triggerOnModify && m_target != nullptr)
            OnSourceValueChanged();
    }
    TConst* GetSource() const { return m_source; }
    T* GetTarget() const { return m_target; }

    // Set by the creator before the link is enabled; setting them runs nothing.
    void SetTriggerOnModify(bool trigger) { m_triggerOnModify = trigger; }
    bool GetTriggerOnModify() const { return m_triggerOnModify; }
    void SetCaptureForwarding(bool forward) { m_captureForwarding = forward; }
    bool GetCaptureForwarding() const { return m_captureForwarding; }
    bool IsPaused() const { return m_paused; }

protected:
    // Passes a release the link makes on its own.
    void ReleaseTarget()
    {
        m_sourceCaptured = false;
        if (m_target != nullptr && m_captureForwarding)
            m_target->EndCapture();
    }

    TConst* m_source = nullptr;
    T* m_target = nullptr;
    bool m_triggerOnModify = false;
    bool m_sourceCaptured = false;

private:
    void EnableSteps()
    {
        m_enabled = true;
        if (m_source->IsCapturing())
            OnSourceCapture();
        OnEnabled();
        if (!m_triggerOnModify)
            OnSourceValueChanged();
    }
    void DisableSteps()
    {
        m_enabled = false;
        if (m_sourceCaptured)
            ReleaseTarget();
        OnDisabled();
    }

    Core::TCommand<TBaseCaptureObjectLink> m_valueListener;
    Core::TCommand<TBaseCaptureObjectLink> m_captureListener;
    Core::TCommand<TBaseCaptureObjectLink> m_releaseListener;

protected:
    bool m_enabled = false;
    bool m_paused = false;
    bool m_captureForwarding = true;

private:
    Core::CEventProvider m_enableEvent;
};

} // namespace Vesk::DataModel
