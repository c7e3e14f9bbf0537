#pragma once

#include <list>
#include <vector>

#include "framework/core/core/IEnable.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TArgCommand.h"
#include "framework/core/events/TArgCommandWrapper.h"
#include "framework/datamodel/IDisconnectAndPause.h"

namespace Vesk::DataModel {

// A link of several sources and several targets: a source change combines every source into one
// value that is written into every target (the changed source itself excepted); captures of the
// sources go to the targets. One thread, no lock; the updating flag and the capture and release
// guards stop re-entry, so a parameter listed both as source and as target is never written by
// an update its own change started. Whoever owns the objects disconnects or destroys the link
// first.
template <class TConst, class T>
class TMultipleCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause {
public:
    using CHandler = Core::TArgCommand<TMultipleCaptureObjectLink, TConst*>;
    using CListener = Core::TArgCommandWrapper<CHandler>;

    // One source and its three registrations (capture, release, value), in place: the list
    // keeps every item where it was made, so the providers may hold the listeners' addresses.
    struct CItem {
        CItem(TMultipleCaptureObjectLink& link, TConst* item)
            : source(item), capture(CHandler(&link, &TMultipleCaptureObjectLink::OnSourceCapture), item),
              release(CHandler(&link, &TMultipleCaptureObjectLink::OnSourceRelease), item),
              value(CHandler(&link, &TMultipleCaptureObjectLink::OnSourceValueChanged), item)
        {
        }
        CItem(const CItem&) = delete;
        CItem& operator=(const CItem&) = delete;

        TConst* source;
        CListener capture;
        CListener release;
        CListener value;
    };

    TMultipleCaptureObjectLink() = default;
    TMultipleCaptureObjectLink(const TMultipleCaptureObjectLink&) = delete;
    TMultipleCaptureObjectLink& operator=(const TMultipleCaptureObjectLink&) = delete;

    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider* GetEnableEventProvider() override { return &m_enableEvent; }
    ~TMultipleCaptureObjectLink() override
    {
        m_enabled = false;
        RemoveSources();
    }
    // Disabling leaves passed captures in place.
    void SetEnabled(bool enabled) override
    {
        const bool former = m_enabled;
        if (enabled && !former) {
            m_enabled = true;
            if (!m_paused && m_captureForwarding && !m_captureGuard && AnySourceCapturing()) {
                m_captureGuard = true;
                for (T* target : m_targets)
                    if (!target->IsCapturing())
                        target->BeginCapture();
                m_captureGuard = false;
            }
            if (!m_triggerOnModify && !m_paused && !m_updating)
                GuardedUpdate(nullptr);
        }
        m_enabled = enabled;
        if (enabled != former)
            m_enableEvent.Notify();
    }
    void Pause(bool pause) override
    {
        if (pause == m_paused)
            return;
        m_paused = pause;
        if (!pause && m_enabled) {
            SetEnabled(false);
            SetEnabled(true);
        }
    }
    void Disconnect() override
    {
        m_targets.clear();
        RemoveSources();
    }
    // The changed source, or null for all.
    virtual void Update(TConst* changed) = 0;
    virtual void OnSourceAdded() {}
    virtual void OnSourcesRemoved() {}

    void AddSource(TConst* source)
    {
        if (source == nullptr)
            return;
        CItem& item = m_sources.emplace_back(*this, source);
        source->GetBeginCaptureEventProvider().AddListenerRef(item.capture);
        source->GetEndCaptureEventProvider().AddListenerRef(item.release);
        source->GetValueChangedEventProvider().AddListenerRef(item.value);
        OnSourceAdded();
        if (CanUpdate())
            GuardedUpdate(source);
    }
    void AddTarget(T* target)
    {
        if (target == nullptr)
            return;
        m_targets.push_back(target);
        if (CanUpdate())
            GuardedUpdate(nullptr);
    }
    void SetTriggerOnModify(bool trigger) { m_triggerOnModify = trigger; }
    void SetCaptureForwarding(bool forward) { m_captureForwarding = forward; }

    void OnSourceValueChanged(TConst* source)
    {
        if (m_paused || !m_enabled || m_updating)
            return;
        GuardedUpdate(source);
    }
    void OnSourceCapture(TConst* source)
    {
        if (m_paused || !m_enabled || !m_captureForwarding || m_captureGuard)
            return;
        m_captureGuard = true;
        for (T* target : m_targets)
            if (!IsSame(target, source) && !target->IsCapturing())
                target->BeginCapture();
        m_captureGuard = false;
    }
    void OnSourceRelease(TConst* source)
    {
        if (m_paused || !m_enabled || !m_captureForwarding || m_releaseGuard)
            return;
        m_releaseGuard = true;
        for (T* target : m_targets)
            if (!IsSame(target, source) && target->IsCapturing())
                target->EndCapture();
        m_releaseGuard = false;
    }

protected:
    // The same object seen through its writable and its read-only face.
    static bool IsSame(T* target, const TConst* source)
    {
        return source != nullptr && static_cast<const TConst*>(target) == source;
    }
    // Runs Update with the re-entry guard set.
    void GuardedUpdate(TConst* changed)
    {
        m_updating = true;
        Update(changed);
        m_updating = false;
    }
    bool CanUpdate() const { return m_enabled && !m_paused && !m_updating && !m_triggerOnModify; }
    bool UpdatesFromSetters() const { return m_enabled && !m_triggerOnModify; }

    std::list<CItem> m_sources;
    std::vector<T*> m_targets;
    bool m_enabled = false;
    bool m_paused = false;
    bool m_triggerOnModify = false;
    bool m_updating = false;

private:
    bool AnySourceCapturing() const
    {
        for (const CItem& item : m_sources)
            if (item.source->IsCapturing())
                return true;
        return false;
    }
    void RemoveSources()
    {
        for (CItem& item : m_sources) {
            item.source->GetBeginCaptureEventProvider().RemoveListenerRef(item.capture);
            item.source->GetEndCaptureEventProvider().RemoveListenerRef(item.release);
            item.source->GetValueChangedEventProvider().RemoveListenerRef(item.value);
        }
        m_sources.clear();
        OnSourcesRemoved();
    }

    bool m_captureGuard = false;
    bool m_releaseGuard = false;
    Core::CEventProvider m_enableEvent;
    bool m_captureForwarding = true;
};

} // namespace Vesk::DataModel
