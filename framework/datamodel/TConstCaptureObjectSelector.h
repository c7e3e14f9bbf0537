#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/core/IDisconnect.h"
#include "framework/core/events/CEventProviderWrapper.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/TICaptureObject.h"
#include "framework/datamodel/objects/CCustomPropertyInfo.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/CStringInfo.h"

namespace Vesk::DataModel {

namespace Detail {

// The record a selector shows while nothing is selected, per info class.
template <class N>
struct TSelectorStartingInfo;
template <>
struct TSelectorStartingInfo<Objects::CParamInfo> {
    static Objects::CParamInfo Make() { return Objects::CParamInfo(Objects::kParamContinuous); }
};
template <>
struct TSelectorStartingInfo<Objects::CStringInfo> {
    static Objects::CStringInfo Make() { return Objects::CStringInfo(); }
};
template <>
struct TSelectorStartingInfo<Objects::CCustomPropertyInfo> {
    static Objects::CCustomPropertyInfo Make() { return Objects::CCustomPropertyInfo("", "", nullptr); }
};

} // namespace Detail

// Stands for one object out of a list of candidates (not owned; entries may be null) and presents
// it as a single capture object: reads go to the selected object, its change and capture events
// reach the selector's listeners through relays, and the selector's own record mirrors the
// selected object's record, metadata included (a clone of it, taken at each change of the
// selection or of that record). No lock: one thread (the skin model's).
//
// C: the presented read-only interface; N: the record class; Cand: the candidates' interface.
template <class C, class N, class Cand>
class TConstCaptureObjectSelector : public virtual C, public virtual Core::IDisconnect {
public:
    using T = decltype(std::declval<const C&>().GetValue());
    using I = std::remove_cvref_t<decltype(std::declval<const C&>().GetInfo())>;

    TConstCaptureObjectSelector()
        : m_info(Detail::TSelectorStartingInfo<N>::Make()), m_infoCommand(this, &TConstCaptureObjectSelector::UpdateInfo)
    {
    }
    TConstCaptureObjectSelector(const TConstCaptureObjectSelector&) = delete;
    TConstCaptureObjectSelector& operator=(const TConstCaptureObjectSelector&) = delete;

    // Cuts every link without notifying anybody (listeners that are still registered are not told
    // of the destruction either).
    ~TConstCaptureObjectSelector() override { Unlink(); }

    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_valueRelay; }
    T GetValue() const override
    {
        if (const Cand* selected = Selected())
            return selected->GetValue();
        return m_info.GetDefault();
    }
    const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
    const I& GetInfo() const override { return m_info; }
    // The selected object's text, handed on; null when nothing is selected.
    char* GetValueText() const override
    {
        const Cand* selected = Selected();
        return selected != nullptr ? selected->GetValueText() : nullptr;
    }
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_beginRelay; }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_endRelay; }
    bool IsCapturing() const override
    {
        const Cand* selected = Selected();
        return selected != nullptr && selected->IsCapturing();
    }

    // Appends a candidate (null allowed); the selection is not revisited.
    void AddObject(Cand* object)
    {
        // Exactly n + 1 entries: appends happen once per listed identifier.
        m_candidates.reserve(m_candidates.size() + 1);
        m_candidates.push_back(object);
    }

    // A negative request stores -1, one of n or more stores n: both select nothing.
    void SetSelectedIndex(std::int32_t index)
    {
        const auto count = static_cast<std::int32_t>(m_candidates.size());
        const std::int32_t wanted = index < 0 ? -1 : (index < count ? index : count);
        if (wanted == m_index)
            return;
        if (Cand* old = Selected())
            old->GetInfo().GetEventProvider().RemoveListenerRef(m_infoCommand);
        const bool before = IsCapturing();
        m_index = wanted;
        if (Cand* selected = Selected()) {
            m_beginRelay.SetProvider(&selected->GetBeginCaptureEventProvider());
            m_endRelay.SetProvider(&selected->GetEndCaptureEventProvider());
            m_valueRelay.SetProvider(&selected->GetValueChangedEventProvider());
            selected->GetInfo().GetEventProvider().AddListenerRef(m_infoCommand);
        } else {
            ClearRelays();
        }
        UpdateInfo();
        const bool after = IsCapturing();
        if (!before && after)
            m_beginRelay.Notify();
        m_valueRelay.Notify();
        if (before && !after)
            m_endRelay.Notify();
    }
    std::int32_t GetSelectedIndex() const { return m_index; }
    bool IsTargetValid() const { return Selected() != nullptr; }

    // Cuts every link to the candidates and empties the list; nothing is notified and the record
    // keeps the content of the last selection.
    void Disconnect() override
    {
        Unlink();
        m_candidates.clear();
        m_index = -1;
    }

    // The record's own copy of the selected object's record (also run when that record changes).
    // The copy holds its own clone of the metadata, so the record stays whole after the selection
    // moves on or the selected object is gone.
    void UpdateInfo()
    {
        if (const Cand* selected = Selected()) {
            m_info.CopyFrom(selected->GetInfo());
            return;
        }
        const N starting = Detail::TSelectorStartingInfo<N>::Make();
        m_info.CopyFrom(static_cast<const I&>(starting));
    }

protected:
    Cand* Selected() const
    {
        if (m_index < 0 || m_index >= static_cast<std::int32_t>(m_candidates.size()))
            return nullptr;
        return m_candidates[static_cast<std::size_t>(m_index)];
    }

private:
    void ClearRelays()
    {
        m_beginRelay.SetProvider(nullptr);
        m_endRelay.SetProvider(nullptr);
        m_valueRelay.SetProvider(nullptr);
    }
    void Unlink()
    {
        if (Cand* selected = Selected())
            selected->GetInfo().GetEventProvider().RemoveListenerRef(m_infoCommand);
        ClearRelays();
    }

    mutable Core::CEventProviderWrapper m_valueRelay;
    mutable Core::CEventProviderWrapper m_beginRelay;
    mutable Core::CEventProviderWrapper m_endRelay;
    N m_info;
    Core::TCommand<TConstCaptureObjectSelector> m_infoCommand;
    std::vector<Cand*> m_candidates;
    std::int32_t m_index = -1;
};

// The writable selector: writes and gestures go to the selected object; nothing when nothing is
// selected. W: the writable interface; C: the read-only one; N: the record class.
template <class W, class C, class N>
class TCaptureObjectSelector : public virtual W, public TConstCaptureObjectSelector<C, N, W> {
    using Base = TConstCaptureObjectSelector<C, N, W>;

public:
    using T = typename Base::T;
    using I = typename Base::I;

    Core::IEventProvider& GetValueChangedEventProvider() const override { return Base::GetValueChangedEventProvider(); }
    T GetValue() const override { return Base::GetValue(); }
    const IConstObjectInfo& GetObjectInfo() const override { return Base::GetObjectInfo(); }
    const I& GetInfo() const override { return Base::GetInfo(); }
    char* GetValueText() const override { return Base::GetValueText(); }
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return Base::GetBeginCaptureEventProvider(); }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return Base::GetEndCaptureEventProvider(); }
    bool IsCapturing() const override { return Base::IsCapturing(); }

    void BeginCapture() override
    {
        if (W* selected = this->Selected())
            selected->BeginCapture();
    }
    void EndCapture() override
    {
        if (W* selected = this->Selected())
            selected->EndCapture();
    }
    void SetValue(T value) override
    {
        if (W* selected = this->Selected())
            selected->SetValue(value);
    }
    void SetValueFromText(const char* text) override
    {
        if (W* selected = this->Selected())
            selected->SetValueFromText(text);
    }
};

} // namespace Vesk::DataModel
