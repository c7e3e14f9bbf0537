#pragma once

#include <atomic>
#include <cstdint>

#include "audio/plugin/midicontrol/IMIDICCSetting.h"
#include "framework/core/events/TLazyEventProvider.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/system/CMTEventProvider.h"

namespace Vesk::Audio::Plugin {

// A parameter's MIDI control setting, held by value in the core's collections (copied by
// assignment). Every field is atomic: the main thread and state loading write it, the audio
// thread reads it. The changed event is a multi-thread provider, made when first asked for (most
// settings have no listener of their own); listeners run on the thread that changed the setting
// and must detach before the setting goes. A collection may have its settings tell their changes
// to one provider of its own as well (TellChangesTo).
class CMIDICCSetting : public virtual IMIDICCSetting, public virtual Serialization::ISerializable {
public:
    static constexpr std::int32_t kStoredVersion = 3;

    // Channel 0, number 0, MIDI off, min and max 0, linear curve, type CC; automation enabled
    // and its default (used when an old stored form lacks it) are both automationDefault.
    explicit CMIDICCSetting(bool automationDefault = false);
    // Copies every field, the automation default included; the copy has its own event.
    CMIDICCSetting(const CMIDICCSetting& other);
    // Copies the fields through the interface; the automation default is false.
    explicit CMIDICCSetting(const IMIDICCSetting& other);
    // Copies every field and fires nothing; the listeners stay.
    CMIDICCSetting& operator=(const CMIDICCSetting& other);
    ~CMIDICCSetting() override = default;

    void SetMIDIEnabled(bool enabled) override;
    bool IsMIDIEnabled() const override { return m_midiEnabled.load(std::memory_order_relaxed); }
    EEventTrigger GetType() const override { return static_cast<EEventTrigger>(m_type.load(std::memory_order_relaxed)); }
    void SetType(EEventTrigger type) override;
    int GetChannel() const override { return m_channel.load(std::memory_order_relaxed); }
    void SetChannel(int channel) override;
    int GetNumber() const override { return m_number.load(std::memory_order_relaxed); }
    void SetNumber(int number) override;
    void SetAutomationEnabled(bool enabled) override;
    bool IsAutomationEnabled() const override { return m_automationEnabled.load(std::memory_order_relaxed); }
    DataModel::Objects::EParamValueCurve GetCurve() const override
    {
        return static_cast<DataModel::Objects::EParamValueCurve>(m_curve.load(std::memory_order_relaxed));
    }
    void SetCurve(DataModel::Objects::EParamValueCurve curve) override;
    double GetMin() const override { return m_min.load(std::memory_order_relaxed); }
    void SetMin(double value) override;
    double GetMax() const override { return m_max.load(std::memory_order_relaxed); }
    void SetMax(double value) override;
    // Any thread but the audio thread (the first ask makes the provider).
    Core::IEventProvider* GetChangedEventProvider() override { return &m_changedEvent.Get(); }
    // Set-up only (not while the setting changes): every change is told to collection (not owned;
    // null for none) too, after the setting's own event. Copies do not take it over.
    void TellChangesTo(System::CMTEventProvider* collection) { m_collectionChanged = collection; }

    bool GetAutomationDefault() const { return m_automationDefault; }

    // Main thread. Writes "channel", "version", "number", "midiEnabled", "automationEnabled",
    // "curve", "min", "max", "type"; false when a write failed or the curve or type has no name.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Main thread. Reads the stored forms of versions 3, 2 and 1 (see the unit); fires the
    // changed event once when anything changed.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // The number held to the range of a type: 0 for pitch bend and channel pressure, 0..16383
    // for NRPN, 0..127 otherwise; for 14-bit CC a fine controller 32..63 gives its coarse one
    // (number - 32) and anything else is held to 0..31. Stored settings are held the same way.
    static int ClampNumber(EEventTrigger type, int number);
    // Stored names ("CC", ... / "Log3", ...); null outside the range.
    static const char* GetTypeName(int type);
    static const char* GetCurveName(int curve);
    // The display names of the types in value order joined by ';', built once.
    static const char* GetTypeDisplayNames();

private:
    struct Fields;
    Fields GetFields() const;
    void ApplyFields(const Fields& fields);
    bool ReadEnables(const Serialization::IReadDataStream& stream, std::int32_t version, Fields& fields) const;
    void NotifyChanged();

    std::atomic<std::int32_t> m_channel{0};
    std::atomic<std::int32_t> m_number{0};
    std::atomic<bool> m_midiEnabled{false};
    std::atomic<bool> m_automationEnabled;
    bool m_automationDefault;
    std::atomic<double> m_min{0.0};
    std::atomic<double> m_max{0.0};
    std::atomic<std::int32_t> m_curve{DataModel::Objects::kCurveLinear};
    std::atomic<std::int32_t> m_type{kCC};
    Core::TLazyEventProvider<System::CMTEventProvider> m_changedEvent;
    System::CMTEventProvider* m_collectionChanged = nullptr;
};

} // namespace Vesk::Audio::Plugin
