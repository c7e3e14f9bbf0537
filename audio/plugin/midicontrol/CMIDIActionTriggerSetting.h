#pragma once

#include <atomic>
#include <cstdint>

#include "audio/plugin/midicontrol/IMIDIActionTriggerSetting.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/system/CMTEventProvider.h"

namespace Vesk::Audio::Plugin {

// An action's MIDI trigger, held by value by the core. Fields are atomic (main thread writes,
// audio thread reads); the changed event runs its listeners on the thread that changed it.
class CMIDIActionTriggerSetting : public virtual IMIDIActionTriggerSetting, public virtual Serialization::ISerializable {
public:
    // Type CC, channel 0, number 0, MIDI off.
    CMIDIActionTriggerSetting() = default;
    CMIDIActionTriggerSetting(const CMIDIActionTriggerSetting& other);
    explicit CMIDIActionTriggerSetting(const IMIDIActionTriggerSetting& other);
    // Copies the four fields and fires nothing; the listeners stay.
    CMIDIActionTriggerSetting& operator=(const CMIDIActionTriggerSetting& other);
    ~CMIDIActionTriggerSetting() override = default;

    void SetMIDIEnabled(bool enabled) override;
    bool IsMIDIEnabled() const override { return m_midiEnabled.load(std::memory_order_relaxed); }
    EEventTrigger GetType() const override { return static_cast<EEventTrigger>(m_type.load(std::memory_order_relaxed)); }
    void SetType(EEventTrigger type) override;
    int GetChannel() const override { return m_channel.load(std::memory_order_relaxed); }
    void SetChannel(int channel) override;
    int GetNumber() const override { return m_number.load(std::memory_order_relaxed); }
    void SetNumber(int number) override;
    Core::IEventProvider* GetChangedEventProvider() override { return &m_changedEvent; }

    // Main thread. Writes "channel", "number", "midiEnabled" and "type" ("CC" or "NoteOn");
    // false when a write failed or the type is neither.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Main thread. An unrecognised or absent type keeps the current one and makes the result
    // false; fires the changed event once when anything changed.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // "CC", "NoteOn"; null for any other type.
    static const char* GetTypeName(int type);

private:
    void CopyFields(const IMIDIActionTriggerSetting& other);

    std::atomic<std::int32_t> m_type{kCC};
    std::atomic<std::int32_t> m_channel{0};
    std::atomic<std::int32_t> m_number{0};
    std::atomic<bool> m_midiEnabled{false};
    System::CMTEventProvider m_changedEvent;
};

} // namespace Vesk::Audio::Plugin
