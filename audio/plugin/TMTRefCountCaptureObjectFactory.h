#pragma once

#include <atomic>
#include <functional>
#include <iterator>
#include <list>
#include <mutex>
#include <thread>

#include "audio/plugin/FactoryValueKinds.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/events/TLazyEventProvider.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/CMTEventProvider.h"
#include "framework/core/system/COptionalLockForwarder.h"
#include "framework/core/system/COptionalLockGuard.h"
#include "framework/core/system/ILock.h"
#include "framework/datamodel/TICaptureObjectFactory.h"

namespace Vesk::Audio::Plugin {

// The factory of one input object (text, curve, surface or custom property) of a plug-in's DSP
// core. The current value lives in a reference-counted item: a reader takes a reference under the
// external lock and may keep using the value after it has been replaced. A replaced item waits in
// the retired list until only the list holds it, and is destroyed by a clean-up pass (inside the
// next set, or CollectGarbage), which can be restricted to one thread.
//
// Any thread may set, read and collect. The external lock (shared by a collection) guards the
// current item; the retired-items lock guards the retired list; the two are never held together.
// Items are destroyed and listeners run after the locks are released, on the setting or collecting
// thread: destroying a value (a slot's plug-in) may wait for another thread that is itself about to
// collect this factory.
template <class T, class IConstInfo, class CInfo>
class TMTRefCountCaptureObjectFactory : public virtual DataModel::TICaptureObjectFactory<T, IConstInfo>,
                                        public virtual Core::COptionalLockForwarder {
public:
    using KindOps = TFactoryValueKind<IConstInfo>;
    using Copy = typename KindOps::Copy;
    using Item = Core::IRefCountItem<T>;
    // Runs on every copy that SetValue makes, before it becomes the value.
    using Initializer = std::function<void(Copy)>;

    TMTRefCountCaptureObjectFactory() = default;
    TMTRefCountCaptureObjectFactory(const TMTRefCountCaptureObjectFactory&) = delete;
    TMTRefCountCaptureObjectFactory& operator=(const TMTRefCountCaptureObjectFactory&) = delete;

    // Items still held by readers survive until their last Release.
    ~TMTRefCountCaptureObjectFactory() override
    {
        if (m_current != nullptr)
            m_current->Release();
        std::list<Item*> retired;
        {
            std::lock_guard<System::CCriticalSection> guard(m_retiredLock);
            retired.swap(m_retired);
        }
        ReleaseAll(retired);
    }

    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_valueChanged; }
    // Any thread. Needs a current item (the collection sets one).
    [[nodiscard]] Copy CreateValue() const override
    {
        Core::COptionalLockGuard guard(m_externalLock);
        return KindOps::MakeCopy(m_current->GetConst());
    }
    const DataModel::IConstObjectInfo& GetObjectInfo() const override { return m_info; }
    const IConstInfo& GetInfo() const override { return m_info; }
    [[nodiscard]] char* GetValueText() const override
    {
        Core::COptionalLockGuard guard(m_externalLock);
        return KindOps::Text(m_info, m_current->GetConst());
    }
    void SetValueFromText(const char* text) override
    {
        if constexpr (KindOps::kIsText)
            SetValue(text);
    }
    // Any thread. The factory keeps a copy of value.
    void SetValue(T value) override { DoSetValue(value, nullptr); }
    // Any thread. The factory takes value over (a new[] text for texts, may be null).
    void AdoptValue(Copy value)
    {
        if constexpr (!KindOps::kIsText) {
            if (value == nullptr)
                return;
        }
        DoSetValue(KindOps::FromStored(value), &value);
    }
    void BeginCapture() override
    {
        bool expected = false;
        if (m_capturing.compare_exchange_strong(expected, true))
            Tell(m_begunNotice, m_beginCapture);
    }
    void EndCapture() override
    {
        bool expected = true;
        if (m_capturing.compare_exchange_strong(expected, false))
            Tell(m_endedNotice, m_endCapture);
    }
    // Set-up only (not while processing). Each capture this begins or ends also runs begun or
    // ended (not owned; null for none), before the capture events' listeners: the one owner that
    // hears every factory's captures needs no provider in each.
    void NoticeCapturesTo(Core::ICommand* begun, Core::ICommand* ended)
    {
        m_begunNotice.store(begun, std::memory_order_release);
        m_endedNotice.store(ended, std::memory_order_release);
    }
    bool IsCapturing() const override { return m_capturing.load(); }
    // Any thread but the audio thread (the first ask makes the provider).
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_beginCapture.Get(); }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_endCapture.Get(); }

    // Any thread. The clean-up pass on its own.
    void CollectGarbage()
    {
        std::list<Item*> dropped;
        {
            std::lock_guard<System::CCriticalSection> guard(m_retiredLock);
            CleanUp(dropped);
        }
        ReleaseAll(dropped);
    }
    // From now on only the calling thread destroys retired items.
    void SetCleanupThread()
    {
        std::lock_guard<System::CCriticalSection> guard(m_retiredLock);
        m_cleanupThread = std::this_thread::get_id();
        m_cleanupRestricted = true;
    }
    // Set-up only (not while processing).
    void SetInitializer(Initializer initializer) { m_initializer = std::move(initializer); }
    CInfo& GetInfoRecord() { return m_info; }

    // With the external lock held: the current item, to take a reference (AddRef) to.
    [[nodiscard]] Item* GetCurrentItem() const { return m_current; }
    // Any thread: a reference to the current item (the caller releases it).
    [[nodiscard]] Item* AcquireCurrentItem() const
    {
        Core::COptionalLockGuard guard(m_externalLock);
        m_current->AddRef();
        return m_current;
    }
    // Set on every change; the internals clear it when they have passed the change on.
    [[nodiscard]] bool IsChanged() const { return m_changed.load(); }
    void ClearChanged() { m_changed.store(false); }
    // The number of retired items not yet destroyed.
    [[nodiscard]] int GetRetiredCount() const
    {
        std::lock_guard<System::CCriticalSection> guard(m_retiredLock);
        return static_cast<int>(m_retired.size());
    }

private:
    [[nodiscard]] bool IsChange(T value) const
    {
        Core::COptionalLockGuard guard(m_externalLock);
        if (m_current == nullptr)
            return true;
        return !KindOps::Equals(KindOps::ToStored(m_current->GetConst()), value);
    }

    // adopted: null to copy value, else the caller's object (value refers to it) to take over.
    void DoSetValue(T value, Copy* adopted)
    {
        std::list<Item*> dropped;
        if (!IsChange(value)) {
            {
                std::lock_guard<System::CCriticalSection> guard(m_retiredLock);
                if (adopted != nullptr)
                    m_retired.push_back(KindOps::Wrap(*adopted));
                CleanUp(dropped);
            }
            ReleaseAll(dropped);
            return;
        }
        Copy copy = adopted != nullptr ? *adopted : KindOps::MakeCopy(value);
        if (adopted == nullptr && m_initializer)
            m_initializer(copy);
        Item* fresh = KindOps::Wrap(copy);
        Item* previous = nullptr;
        {
            Core::COptionalLockGuard guard(m_externalLock);
            previous = m_current;
            m_current = fresh;
            m_changed.store(true);
        }
        {
            std::lock_guard<System::CCriticalSection> guard(m_retiredLock);
            if (previous != nullptr)
                m_retired.push_back(previous);
            CleanUp(dropped);
        }
        ReleaseAll(dropped);
        m_valueChanged.Notify();
    }

    // With the retired-items lock held: moves the items only the list still holds into dropped
    // (no allocation), for the caller to destroy once the lock is released.
    void CleanUp(std::list<Item*>& dropped)
    {
        if (m_cleanupRestricted && std::this_thread::get_id() != m_cleanupThread)
            return;
        for (auto it = m_retired.begin(); it != m_retired.end();) {
            const auto next = std::next(it);
            if ((*it)->GetCount() == 1)
                dropped.splice(dropped.end(), m_retired, it);
            it = next;
        }
    }
    static void Tell(const std::atomic<Core::ICommand*>& notice, const Core::TLazyEventProvider<System::CMTEventProvider>& event)
    {
        if (Core::ICommand* command = notice.load(std::memory_order_acquire))
            command->Execute();
        event.Notify();
    }
    // Without the retired-items lock: the last references to items no reader holds.
    static void ReleaseAll(const std::list<Item*>& items)
    {
        for (Item* item : items)
            item->Release();
    }

    Item* m_current = nullptr;
    CInfo m_info;
    mutable System::CCriticalSection m_retiredLock;
    std::list<Item*> m_retired;
    std::thread::id m_cleanupThread;
    bool m_cleanupRestricted = false;
    mutable System::CMTEventProvider m_valueChanged;
    // Made when first asked for: most factories never have a capture listener.
    Core::TLazyEventProvider<System::CMTEventProvider> m_beginCapture;
    Core::TLazyEventProvider<System::CMTEventProvider> m_endCapture;
    std::atomic<Core::ICommand*> m_begunNotice{nullptr};
    std::atomic<Core::ICommand*> m_endedNotice{nullptr};
    std::atomic<bool> m_capturing{false};
    std::atomic<bool> m_changed{true};
    Initializer m_initializer;
};

} // namespace Vesk::Audio::Plugin
