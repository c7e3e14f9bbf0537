#pragma once

#include <atomic>
#include <functional>

#include "framework/core/core/IValueChangedEventProvider.h"
#include "framework/core/system/CMTEventProvider.h"

namespace Vesk::Audio::Plugin {

// One value of the plug-in internals as their interface sees it: reads the internals' atomic,
// writes through a setter of the internals (none: writing changes nothing), and fires its change
// event when Publish finds the value changed since the last Publish. A value whose internals
// already fire an event of their own is given that provider instead, and Publish leaves it alone.
// Reading: any thread. Publish and SetValue: any thread but the audio thread.
template <class T>
class TPublishedValue : public Core::TIValue<T> {
public:
    using Setter = std::function<void(T)>;

    explicit TPublishedValue(const std::atomic<T>& value, Setter setter = {}, Core::IEventProvider* events = nullptr)
        : m_value(value), m_setter(std::move(setter)), m_events(events), m_published(value.load())
    {
    }
    TPublishedValue(const TPublishedValue&) = delete;
    TPublishedValue& operator=(const TPublishedValue&) = delete;

    T GetValue() const override { return m_value.load(); }
    void SetValue(T value) override
    {
        if (!m_setter)
            return;
        m_setter(value);
        Publish();
    }
    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_events != nullptr ? *m_events : m_changed; }
    void Publish()
    {
        if (m_events != nullptr)
            return;
        const T now = m_value.load();
        if (m_published.exchange(now) != now)
            m_changed.Notify();
    }

private:
    const std::atomic<T>& m_value;
    Setter m_setter;
    Core::IEventProvider* m_events;
    std::atomic<T> m_published;
    mutable System::CMTEventProvider m_changed;
};

} // namespace Vesk::Audio::Plugin
