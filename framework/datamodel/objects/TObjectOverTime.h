#pragma once

#include <cstdint>

#include "framework/core/core/IRefreshTime.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/ITimerProvider.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/DefaultGetValueConverter.h"
#include "framework/datamodel/IHostClock.h"
#include "framework/datamodel/TCaptureValueWrapper.h"
#include "framework/datamodel/TICaptureObjectWrapper.h"
#include "framework/datamodel/objects/NumberText.h"
#include "framework/datamodel/objects/OverTimeHistory.h"

namespace Vesk::DataModel::Objects {

// A read-only object of the recent history of a source object (not owned), sampled on a timer.
// Runs on the timer provider's thread; no lock. Traits says what is sampled and how:
//   Source, History, Info, ConstInfo, Value   the types of the source, the ring, the record
//                                             and of the value handed out (the ring itself);
//   kRefreshMs                                the sampling period a new object starts with;
//   kNotifiesOnReshape                        whether viewers are told when the source is
//                                             replaced or detached and when the window changes;
//   ClearDefault(history)                     the value of an empty ring becomes 0;
//   TakeSourceInfo(source, history, info)     the ring's default and the record's axes follow
//                                             the source's record;
//   Record(history, seconds, source)          adds the source's value as the newest sample.
template <class Traits>
class TObjectOverTime : public virtual TIConstCaptureObjectWrapper<const typename Traits::Value&, typename Traits::ConstInfo>,
                        public virtual Core::IRefreshTime {
public:
    using Source = typename Traits::Source;
    using History = typename Traits::History;
    using Info = typename Traits::Info;
    using ConstInfo = typename Traits::ConstInfo;
    using Value = typename Traits::Value;

    // clock: the host clock to stamp samples with (the platform's when null).
    TObjectOverTime(const Source* source, System::ITimerProvider& timers, const IHostClock* clock = nullptr)
        : m_timers(&timers), m_info(nullptr, nullptr), m_clock(clock != nullptr ? clock : &CHostClock::Get()),
          m_sourceInfoCommand(this, &TObjectOverTime::OnSourceInfoChanged)
    {
        if (source != nullptr)
            Connect(*source);
        SetRefreshTime(Traits::kRefreshMs);
        SetDuration(10000);
        m_start = m_clock->Now();
    }
    TObjectOverTime(const TObjectOverTime&) = delete;
    TObjectOverTime& operator=(const TObjectOverTime&) = delete;
    ~TObjectOverTime() override
    {
        // Quiet: listeners are not told of the destruction.
        Detach(false);
        if (m_timerCommand != nullptr)
            m_timers->RemoveTimer(m_timerCommand, true);
    }

    void Connect(const Source& source)
    {
        Detach(true);
        m_source = &source;
        OnSourceInfoChanged();
        source.GetInfo().GetEventProvider().AddListenerRef(m_sourceInfoCommand);
    }
    void Disconnect() override { Detach(true); }
    void SetDuration(int milliseconds)
    {
        SetHistoryWindow(m_history, m_info, milliseconds, m_refreshPeriod);
        if constexpr (Traits::kNotifiesOnReshape)
            m_valueChanged.Notify();
    }
    void SetRefreshTime(int milliseconds) override
    {
        RestartHistoryTimer(*m_timers, m_timerCommand, this, &TObjectOverTime::OnTimer, m_history, m_refreshPeriod, milliseconds);
    }
    int GetRefreshTime() const override { return static_cast<int>(m_refreshPeriod); }
    void SetPaused(bool paused) { m_recording = !paused; }
    bool IsPaused() const { return !m_recording; }

    const Value& GetValue() const override { return m_history; }
    const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
    const ConstInfo& GetInfo() const override { return m_info; }
    char* GetValueText() const override { return NumberText::NewText(m_info.GetName()); }
    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_valueChanged; }
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_capture; }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_release; }
    bool IsCapturing() const override { return false; }

    // The history, for tests and viewers that need its ring.
    const History& GetHistory() const { return m_history; }
    Info& GetInfoRecord() { return m_info; }

private:
    void OnTimer()
    {
        if (!m_recording || m_source == nullptr)
            return;
        Traits::Record(m_history, ElapsedSeconds(*m_clock, m_start), *m_source);
        m_valueChanged.Notify();
    }
    void OnSourceInfoChanged()
    {
        if (m_source != nullptr)
            Traits::TakeSourceInfo(*m_source, m_history, m_info);
    }
    // Detaches the source; the empty ring's value becomes 0 (viewers are told if notify and the
    // traits ask for it).
    void Detach(bool notify)
    {
        if (m_source != nullptr)
            m_source->GetInfo().GetEventProvider().RemoveListenerRef(m_sourceInfoCommand);
        m_source = nullptr;
        Traits::ClearDefault(m_history);
        if (Traits::kNotifiesOnReshape && notify)
            m_valueChanged.Notify();
    }

    const Source* m_source = nullptr;
    System::ITimerProvider* m_timers;
    Core::ICommand* m_timerCommand = nullptr;
    mutable Core::CEventProvider m_valueChanged;
    mutable Core::CEventProvider m_capture;
    mutable Core::CEventProvider m_release;
    History m_history;
    Info m_info;
    double m_refreshPeriod = Traits::kRefreshMs;
    std::uint8_t m_recording = 1;
    const IHostClock* m_clock;
    std::uint64_t m_start = 0;
    Core::TCommand<TObjectOverTime> m_sourceInfoCommand;
};

// The pause switch published beside an object over time: 1 while paused; any value but 0 pauses.
template <class OverTime>
using TOverTimePausedParam =
    TCaptureValueWrapper<OverTime, IConstParamInfo, CParamInfo, bool, bool, DefaultGetValueConverter<bool, double, bool>>;

} // namespace Vesk::DataModel::Objects
