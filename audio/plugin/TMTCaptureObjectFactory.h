#pragma once

#include <atomic>
#include <initializer_list>
#include <mutex>
#include <string>

#include "audio/plugin/FactoryValueKinds.h"
#include "framework/core/core/VeskAssert.h"
#include "framework/core/events/TLazyEventProvider.h"
#include "framework/core/system/CMTEventProvider.h"
#include "framework/core/system/COptionalLockForwarder.h"
#include "framework/core/system/COptionalLockGuard.h"
#include "framework/core/system/ILock.h"
#include "framework/datamodel/TICaptureObjectFactory.h"

namespace Vesk::Audio::Plugin {

// The factory of one output object of a plug-in's DSP core. Its value is normally the DSP's own
// output object, held without ownership and refreshed under the external lock (the lock that
// guards the DSP's outputs); readers get copies made under that lock. A value set from outside is
// an owned copy. Texts are always the factory's own copy, in a buffer it reuses: a DSP core frees
// its previous text when it writes the next one, before the refresh compares them. Any thread;
// listeners run and replaced owned values are deleted after the lock is released (a refresh leaves
// the owned value it replaces to NotifyIfChanged). `TValueFactory` of the product's design (the
// factory's value with its own change provider) is this class's value and its value-changed
// provider.
template <class IConstInfo, class CInfo>
class TMTCaptureObjectFactory
    : public virtual DataModel::TICaptureObjectFactory<typename TFactoryValueKind<IConstInfo>::T, IConstInfo>,
      public virtual Core::COptionalLockForwarder {
public:
    using KindOps = TFactoryValueKind<IConstInfo>;
    using T = typename KindOps::T;
    using Copy = typename KindOps::Copy;
    using Stored = typename KindOps::Stored;

    TMTCaptureObjectFactory()
    {
        // Set-up: most texts then change without growing the buffer.
        if constexpr (KindOps::kIsText)
            m_text.reserve(kTextReserve);
    }
    TMTCaptureObjectFactory(const TMTCaptureObjectFactory&) = delete;
    TMTCaptureObjectFactory& operator=(const TMTCaptureObjectFactory&) = delete;
    // An unowned output value is left to the DSP core.
    ~TMTCaptureObjectFactory() override
    {
        Release();
        FreeDropped();
    }

    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_valueChanged; }
    // Any thread. A null text gives null; other kinds need a value.
    [[nodiscard]] Copy CreateValue() const override
    {
        Core::COptionalLockGuard guard(m_externalLock);
        if constexpr (KindOps::kIsText)
            return KindOps::MakeCopy(m_value);
        else
            return m_value != nullptr ? KindOps::MakeCopy(*m_value) : nullptr;
    }
    const DataModel::IConstObjectInfo& GetObjectInfo() const override { return m_info; }
    const IConstInfo& GetInfo() const override { return m_info; }
    [[nodiscard]] char* GetValueText() const override
    {
        Core::COptionalLockGuard guard(m_externalLock);
        if constexpr (KindOps::kIsText)
            return KindOps::Text(m_info, m_value);
        else
            return m_value != nullptr ? KindOps::Text(m_info, *m_value) : nullptr;
    }
    void SetValueFromText(const char* text) override
    {
        if constexpr (KindOps::kIsText)
            SetValue(text);
    }
    // Any thread. Keeps an owned copy unless value equals the current one; notifies the
    // value-changed listeners and sets the changed flag in either case.
    void SetValue(T value) override
    {
        Copy previous = nullptr;
        Copy kept = nullptr;
        {
            Core::COptionalLockGuard guard(m_externalLock);
            if (!Holds(value)) {
                if constexpr (KindOps::kIsText) {
                    HoldText(value);
                } else {
                    // A value a refresh replaced goes too, so that a later refresh finds no kept one.
                    kept = m_dropped.exchange(nullptr);
                    previous = Replace(KindOps::MakeCopy(value), true);
                }
                m_holderChanged.Notify();
            }
            m_changed.store(true);
        }
        for (Copy owned : {previous, kept}) {
            if (owned != nullptr)
                KindOps::Free(owned);
        }
        m_valueChanged.Notify();
    }
    void BeginCapture() override
    {
        bool expected = false;
        if (m_capturing.compare_exchange_strong(expected, true))
            m_beginCapture.Notify();
    }
    void EndCapture() override
    {
        bool expected = true;
        if (m_capturing.compare_exchange_strong(expected, false))
            m_endCapture.Notify();
    }
    bool IsCapturing() const override { return m_capturing.load(); }
    // Any thread but the audio thread (the first ask makes the provider).
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_beginCapture.Get(); }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_endCapture.Get(); }

    // With the external lock held (the output refresh): a text is copied, another DSP object
    // becomes the value without ownership; the holder's listeners hear of it when it differs; sets
    // the changed flag. The previous unowned object may be gone by now: only its address is compared.
    void RefreshLocked(Stored value)
    {
        bool same = false;
        if constexpr (KindOps::kIsText) {
            same = Holds(value);
            if (!same)
                HoldText(value);
        } else {
            same = value != nullptr && (m_owned ? Holds(*value) : m_value == value);
            Drop(Replace(const_cast<Copy>(value), false));
        }
        if (!same)
            m_holderChanged.Notify();
        m_changed.store(true);
    }
    // After the refresh, outside the lock: a changed factory clears its flag and notifies.
    void NotifyIfChanged()
    {
        FreeDropped();
        if (m_changed.exchange(false))
            m_valueChanged.Notify();
    }
    [[nodiscard]] bool IsChanged() const { return m_changed.load(); }
    // Notified (under the external lock) when the held value changes.
    Core::IEventProvider& GetHolderChangedEventProvider() const { return m_holderChanged; }
    CInfo& GetInfoRecord() { return m_info; }

private:
    static constexpr std::size_t kTextReserve = 128;

    bool Holds(T value) const { return KindOps::Equals(m_value, value); }
    // Texts: copies text (null allowed) into the factory's own buffer, which grows only for a
    // text longer than any before.
    void HoldText(const char* text)
    {
        if (text == nullptr) {
            m_value = nullptr;
            return;
        }
        m_text.assign(text);
        m_value = m_text.c_str();
    }
    // The owned previous value that is not the new one, for the caller to delete (or null).
    [[nodiscard]] Copy Replace(Copy value, bool owned)
    {
        Copy previous = m_owned && m_value != value ? const_cast<Copy>(m_value) : nullptr;
        m_value = value;
        m_owned = owned;
        return previous;
    }
    // With the external lock held: keeps an owned value a refresh replaced until NotifyIfChanged or
    // the next SetValue deletes it. Only a SetValue makes an owned value, and it takes the kept one
    // away under the same lock, so none is kept yet.
    void Drop(Copy previous)
    {
        if (previous == nullptr)
            return;
        Copy earlier = m_dropped.exchange(previous);
        VESK_ASSERT(earlier == nullptr);
        if (earlier != nullptr)
            KindOps::Free(earlier);
    }
    // Any thread.
    void FreeDropped()
    {
        if constexpr (!KindOps::kIsText) {
            if (Copy dropped = m_dropped.exchange(nullptr))
                KindOps::Free(dropped);
        }
    }
    void Release()
    {
        if (m_owned && m_value != nullptr)
            KindOps::Free(const_cast<Copy>(m_value));
        m_value = nullptr;
        m_owned = false;
    }

    Stored m_value = nullptr;
    bool m_owned = false;
    std::atomic<Copy> m_dropped{nullptr};
    std::string m_text;
    CInfo m_info;
    mutable System::CMTEventProvider m_holderChanged;
    mutable System::CMTEventProvider m_valueChanged;
    // Made when first asked for: most factories never have a capture listener.
    Core::TLazyEventProvider<System::CMTEventProvider> m_beginCapture;
    Core::TLazyEventProvider<System::CMTEventProvider> m_endCapture;
    std::atomic<bool> m_capturing{false};
    std::atomic<bool> m_changed{true};
};

} // namespace Vesk::Audio::Plugin
