#pragma once

#include <atomic>
#include <type_traits>

#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TLazyEventProvider.h"
#include "framework/core/system/COptionalLockGuard.h"
#include "framework/core/system/ILock.h"
#include "framework/datamodel/TCaptureObjectKind.h"
#include "framework/datamodel/TCaptureValueHolder.h"
#include "framework/datamodel/TICaptureObject.h"

namespace Vesk::DataModel {

// The implementation behind every model object: a record (built blank), the stored value, the
// value-changed provider (notified only on a real change, the kind's equality deciding), a
// set-notification provider (notified after every set, changed or not), the capture providers and
// flag, and an optional lock (not owned) taken around the setters and the capture operations. The
// set-notification and capture providers are made when first asked for: most objects have no
// listener for them, and hold a pointer each instead of a provider.
//
// E is Core::CEventProvider for objects of one thread, System::CMTEventProvider for objects that
// several threads use. The multi-thread form keeps its value in a holder that copies and pins
// under its own mutex (see TCaptureValueHolder), changes the capture flag with a compare-and-
// exchange, and runs listeners only after every lock of the object is released, so a listener
// never waits for a lock that another listener may hold.
template <class IConstInfo, class CInfo, class E>
class TCaptureObject : public virtual TICaptureObject<typename TCaptureObjectKind<IConstInfo>::Value, IConstInfo> {
public:
    using Kind = TCaptureObjectKind<IConstInfo>;
    using T = typename Kind::Value;
    static constexpr bool kMultiThread = !std::is_same_v<E, Core::CEventProvider>;
    using Holder = TCaptureValueHolder<T, typename Kind::Equal, kMultiThread>;

    // The blank record's default becomes the value.
    explicit TCaptureObject(Core::ILock* lock = nullptr) : m_lock(lock) { m_value.Set(Kind::Default(m_info)); }
    TCaptureObject(const TCaptureObject&) = delete;
    TCaptureObject& operator=(const TCaptureObject&) = delete;

    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_valueChangedProvider; }
    ~TCaptureObject() override = default;
    T GetValue() const override { return GetCurrentValue(); }
    const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
    const IConstInfo& GetInfo() const override { return m_info; }
    char* GetValueText() const override
    {
        if constexpr (std::is_same_v<IConstInfo, Objects::IConstStringInfo>)
            return m_value.CopyText();
        else
            return Kind::ValueText(m_info, GetCurrentValue());
    }
    void SetValueFromText(const char* text) override
    {
        if constexpr (std::is_same_v<IConstInfo, Objects::IConstParamInfo>)
            DataModel::SetValueFromText(*this, text);
        else if constexpr (std::is_same_v<IConstInfo, Objects::IConstStringInfo>)
            SetValue(text);
        // Curves, surfaces and custom properties have no text form to read.
    }
    // Any thread but the audio thread (the first ask makes the provider).
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_captureProvider.Get(); }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_releaseProvider.Get(); }
    bool IsCapturing() const override { return m_capturing.load(std::memory_order_acquire); }
    void BeginCapture() override
    {
        if (TryBeginCapture())
            m_captureProvider.Notify();
    }
    void EndCapture() override
    {
        if (TryEndCapture())
            m_releaseProvider.Notify();
    }
    void SetValue(T value) override { SetValueAndNotifyChange(value); }

    // DoSetValue under the lock, then the value-changed event when the value changed and the set
    // notification in any case.
    virtual void SetValueAndNotifyChange(T value)
    {
        bool changed = false;
        {
            Core::COptionalLockGuard guard(m_lock);
            changed = DoSetValue(value);
        }
        if (changed)
            m_valueChangedProvider.Notify();
        m_setNotificationProvider.Notify();
    }
    // Stores the value as it is (no clamping); the value-changed event on a change, no set
    // notification.
    virtual void SetValueQuietly(T value)
    {
        bool changed = false;
        {
            Core::COptionalLockGuard guard(m_lock);
            changed = m_value.Set(value);
        }
        if (changed)
            m_valueChangedProvider.Notify();
    }
    // The stored value, without the object's lock. Valid until the next change (multi-thread
    // objects: until the reading thread reads this object again).
    virtual T GetCurrentValue() const { return m_value.Get(); }

    // Notified after every set through SetValueAndNotifyChange, changed or not. The provider is
    // made when first asked for (few objects have a listener for it).
    Core::IEventProvider& GetSetNotificationEventProvider() const { return m_setNotificationProvider.Get(); }
    // The concrete record, for creators that configure it.
    CInfo& GetInfoRecord() { return m_info; }
    Core::ILock* GetLock() const { return m_lock; }

protected:
    // Stores the value; answers whether it changed. Parameters override it to clamp first.
    virtual bool DoSetValue(T value) { return m_value.Set(value); }

    void NotifyValueChanged() { m_valueChangedProvider.Notify(); }
    // Whether this call began a capture (the flag was clear), and whether this one ended it; the
    // caller tells of it.
    bool TryBeginCapture()
    {
        // Without a lock to serialise with, a capture already under way is left as it is without
        // the exchange (a control that sets a parameter many times per block captures it each time).
        if (m_lock == nullptr && m_capturing.load(std::memory_order_acquire))
            return false;
        Core::COptionalLockGuard guard(m_lock);
        bool expected = false;
        return m_capturing.compare_exchange_strong(expected, true);
    }
    bool TryEndCapture()
    {
        Core::COptionalLockGuard guard(m_lock);
        bool expected = true;
        return m_capturing.compare_exchange_strong(expected, false);
    }

    CInfo m_info;
    Holder m_value;
    mutable E m_valueChangedProvider;
    Core::TLazyEventProvider<E> m_setNotificationProvider;
    Core::TLazyEventProvider<E> m_captureProvider;
    Core::TLazyEventProvider<E> m_releaseProvider;
    std::atomic<bool> m_capturing{false};
    Core::ILock* m_lock;
};

} // namespace Vesk::DataModel
