/*
 * Holds the four fields of an action's MIDI trigger and converts them to and from their stored
 * form. Each setter swaps one atomic and notifies only when the old value differed, while copying
 * stores the fields silently. Loading reads into locals, swaps them in one by one and notifies
 * once at the end. The relaxed atomics keep each field whole but not the four as a group, so
 * another thread can meet a mix of old and new fields during a copy or a load.
 */
#include "audio/plugin/midicontrol/CMIDIActionTriggerSetting.h"

#include <cstring>
#include <memory>

#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::Audio::Plugin {

namespace {

// Indexed by the trigger type's value, so the order must follow kCC and kNoteOn: the position
// found by ReadType becomes the type itself.
constexpr const char* kTypeNames[] = {"CC", "NoteOn"};

// The type of a stored name; -1 when absent or not recognised.
int ReadType(const Serialization::IReadDataStream& stream)
{
    char* text = nullptr;
    if (!stream.ReadString("type", text) || text == nullptr)
        return -1;
    // The array from ReadString is owned here from now on and is freed on both returns below.
    const std::unique_ptr<char[]> owned(text);
    for (int i = 0; i < 2; ++i)
        if (std::strcmp(text, kTypeNames[i]) == 0)
            return i;
    return -1;
}

} // namespace

CMIDIActionTriggerSetting::CMIDIActionTriggerSetting(const CMIDIActionTriggerSetting& other)
    : IMIDIActionTriggerSetting(), ISerialize(), IDeSerialize(), ISerializable()
{
    CopyFields(other);
}

CMIDIActionTriggerSetting::CMIDIActionTriggerSetting(const IMIDIActionTriggerSetting& other)
{
    CopyFields(other);
}

CMIDIActionTriggerSetting& CMIDIActionTriggerSetting::operator=(const CMIDIActionTriggerSetting& other)
{
    if (this != &other)
        CopyFields(other);
    return *this;
}

void CMIDIActionTriggerSetting::CopyFields(const IMIDIActionTriggerSetting& other)
{
    m_type.store(other.GetType(), std::memory_order_relaxed);
    m_channel.store(other.GetChannel(), std::memory_order_relaxed);
    m_number.store(other.GetNumber(), std::memory_order_relaxed);
    m_midiEnabled.store(other.IsMIDIEnabled(), std::memory_order_relaxed);
}

void CMIDIActionTriggerSetting::SetMIDIEnabled(bool enabled)
{
    if (m_midiEnabled.exchange(enabled, std::memory_order_relaxed) != enabled)
        m_changedEvent.Notify();
}

void CMIDIActionTriggerSetting::SetType(EEventTrigger type)
{
    if (m_type.exchange(type, std::memory_order_relaxed) != type)
        m_changedEvent.Notify();
}

void CMIDIActionTriggerSetting::SetChannel(int channel)
{
    if (m_channel.exchange(channel, std::memory_order_relaxed) != channel)
        m_changedEvent.Notify();
}

void CMIDIActionTriggerSetting::SetNumber(int number)
{
    if (m_number.exchange(number, std::memory_order_relaxed) != number)
        m_changedEvent.Notify();
}

bool CMIDIActionTriggerSetting::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool ok = stream.WriteInt("channel", GetChannel());
    ok = stream.WriteInt("number", GetNumber()) && ok;
    ok = stream.WriteBool("midiEnabled", IsMIDIEnabled()) && ok;
    const char* type = GetTypeName(GetType());
    // The null test comes first, so a type without a name writes no "type" entry. With ok on the
    // right, the write is attempted even after an earlier failure.
    ok = type != nullptr && stream.WriteString("type", type) && ok;
    return ok;
}

bool CMIDIActionTriggerSetting::DeSerialize(const Serialization::IReadDataStream& stream)
{
    std::int32_t channel = GetChannel();
    std::int32_t number = GetNumber();
    bool enabled = IsMIDIEnabled();
    bool ok = stream.ReadInt("channel", channel);
    ok = stream.ReadInt("number", number) && ok;
    ok = stream.ReadBool("midiEnabled", enabled) && ok;
    const int read = ReadType(stream);
    // A stored "NoteOn" gives 1. An unknown name gives -1: the current type stays, the other
    // fields are still applied, and the result is false.
    const std::int32_t type = read >= 0 ? read : GetType();
    ok = read >= 0 && ok;
    bool changed = m_type.exchange(type, std::memory_order_relaxed) != type;
    // The exchange must stand left of the ||. With changed first, a new type would end the
    // evaluation there and the new channel would not be stored.
    changed = m_channel.exchange(channel, std::memory_order_relaxed) != channel || changed;
    changed = m_number.exchange(number, std::memory_order_relaxed) != number || changed;
    changed = m_midiEnabled.exchange(enabled, std::memory_order_relaxed) != enabled || changed;
    if (changed)
        m_changedEvent.Notify();
    return ok;
}

const char* CMIDIActionTriggerSetting::GetTypeName(int type)
{
    return type == kCC || type == kNoteOn ? kTypeNames[type] : nullptr;
}

} // namespace Vesk::Audio::Plugin
