/*
 * Keeps a parameter's MIDI and automation setting in separate atomics and converts it to and from
 * its stored form. Setters change their field and call NotifyChanged on a difference; loading
 * works on a plain Fields snapshot, so it can compare before with after and notify once. The type
 * limits the number, so SetType, SetNumber and DeSerialize go through ClampNumber, while copies
 * take the number as it is. The atomics are relaxed and independent, so a snapshot taken during a
 * write may mix old and new fields.
 */
#include "audio/plugin/midicontrol/CMIDICCSetting.h"

#include <cstring>
#include <memory>
#include <string>

#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::Audio::Plugin {

using DataModel::Objects::EParamValueCurve;

namespace {

constexpr const char* kTypeNames[] = {"CC", "CC14Bit", "NRPN", "Vel", "NoteOnOff", "Note", "PolyTouch", "PitchB", "ChannelTouch"};
constexpr const char* kTypeDisplayNames[] = {"CC",   "CC 14-bit",  "NRPN",       "Note Velocity",   "Note On/Off",
                                             "Note", "Aftertouch", "Pitch Bend", "Channel Pressure"};
constexpr const char* kCurveNames[] = {"Log3", "Log2",   "Log1", "Log0", "Square Root", "Log", "Linear",
                                       "Exp",  "Square", "Exp0", "Exp1", "Exp2",        "Exp3"};
// These catch a missing or surplus name when an enum grows, but not a wrong order. The position in
// a table is the enum value, so two swapped names would exchange their meaning in stored settings.
static_assert(std::size(kTypeNames) == IMIDICCSetting::kEventTriggerCount);
static_assert(std::size(kTypeDisplayNames) == IMIDICCSetting::kEventTriggerCount);
static_assert(std::size(kCurveNames) == DataModel::Objects::kCurveCount);

// The index of text in names, or -1 (also for a null text).
template <std::size_t N>
int FindName(const char* const (&names)[N], const char* text)
{
    if (text == nullptr)
        return -1;
    for (std::size_t i = 0; i < N; ++i)
        if (std::strcmp(names[i], text) == 0)
            return static_cast<int>(i);
    return -1;
}

// Reads a stored name and answers its index; -1 when absent or not one of names.
template <std::size_t N>
int ReadName(const Serialization::IReadDataStream& stream, const char* key, const char* const (&names)[N])
{
    char* text = nullptr;
    if (!stream.ReadString(key, text))
        return -1;
    // Takes ownership of the array from ReadString; the index is worked out before owned frees it.
    // A null text is accepted here too, and FindName answers -1 for it.
    const std::unique_ptr<char[]> owned(text);
    return FindName(names, text);
}

} // namespace

// A plain copy of the setting that can be edited and compared without touching the atomics.
// GetFields fills it by position, so the member order here and the order there must change
// together.
struct CMIDICCSetting::Fields {
    std::int32_t channel;
    std::int32_t number;
    bool midiEnabled;
    bool automationEnabled;
    double min;
    double max;
    std::int32_t curve;
    std::int32_t type;

    // A NaN bound always counts as a change.
    bool Differs(const Fields& other) const
    {
        return channel != other.channel || number != other.number || midiEnabled != other.midiEnabled ||
               automationEnabled != other.automationEnabled || min != other.min || max != other.max || curve != other.curve ||
               type != other.type;
    }
};

CMIDICCSetting::CMIDICCSetting(bool automationDefault)
    : m_automationEnabled(automationDefault), m_automationDefault(automationDefault)
{
}

CMIDICCSetting::CMIDICCSetting(const CMIDICCSetting& other)
    : IMIDICCSetting(), ISerialize(), IDeSerialize(), ISerializable(), m_automationEnabled(other.IsAutomationEnabled()),
      m_automationDefault(other.m_automationDefault)
{
    ApplyFields(other.GetFields());
}

CMIDICCSetting::CMIDICCSetting(const IMIDICCSetting& other) : CMIDICCSetting(false)
{
    // Stored directly instead of through the setters, so the number is taken over without being
    // clamped.
    m_type.store(other.GetType(), std::memory_order_relaxed);
    m_channel.store(other.GetChannel(), std::memory_order_relaxed);
    m_number.store(other.GetNumber(), std::memory_order_relaxed);
    m_midiEnabled.store(other.IsMIDIEnabled(), std::memory_order_relaxed);
    m_automationEnabled.store(other.IsAutomationEnabled(), std::memory_order_relaxed);
    m_curve.store(other.GetCurve(), std::memory_order_relaxed);
    m_min.store(other.GetMin(), std::memory_order_relaxed);
    m_max.store(other.GetMax(), std::memory_order_relaxed);
}

void CMIDICCSetting::NotifyChanged()
{
    m_changedEvent.Notify();
    // A plain pointer read without synchronisation, which is why TellChangesTo belongs to set-up,
    // before any change can run.
    if (m_collectionChanged != nullptr)
        m_collectionChanged->Notify();
}

CMIDICCSetting& CMIDICCSetting::operator=(const CMIDICCSetting& other)
{
    if (this != &other) {
        // m_collectionChanged is left alone, so an element that is assigned to inside a collection
        // stays tied to that collection.
        ApplyFields(other.GetFields());
        m_automationDefault = other.m_automationDefault;
    }
    return *this;
}

CMIDICCSetting::Fields CMIDICCSetting::GetFields() const
{
    return Fields{GetChannel(), GetNumber(), IsMIDIEnabled(), IsAutomationEnabled(), GetMin(), GetMax(), GetCurve(), GetType()};
}

void CMIDICCSetting::ApplyFields(const Fields& fields)
{
    m_channel.store(fields.channel, std::memory_order_relaxed);
    m_number.store(fields.number, std::memory_order_relaxed);
    m_midiEnabled.store(fields.midiEnabled, std::memory_order_relaxed);
    m_automationEnabled.store(fields.automationEnabled, std::memory_order_relaxed);
    m_min.store(fields.min, std::memory_order_relaxed);
    m_max.store(fields.max, std::memory_order_relaxed);
    m_curve.store(fields.curve, std::memory_order_relaxed);
    m_type.store(fields.type, std::memory_order_relaxed);
}

void CMIDICCSetting::SetMIDIEnabled(bool enabled)
{
    if (m_midiEnabled.exchange(enabled, std::memory_order_relaxed) != enabled)
        NotifyChanged();
}

void CMIDICCSetting::SetType(EEventTrigger type)
{
    if (type == GetType())
        return;
    m_type.store(type, std::memory_order_relaxed);
    // The old number may lie outside the new type's range: 5000 under NRPN becomes 127 under CC,
    // and 40 under CC becomes 8 under 14-bit CC. The type is stored first, so the audio thread can
    // briefly see it with the old number. One notification covers both stores.
    m_number.store(ClampNumber(type, GetNumber()), std::memory_order_relaxed);
    NotifyChanged();
}

void CMIDICCSetting::SetChannel(int channel)
{
    if (m_channel.exchange(channel, std::memory_order_relaxed) != channel)
        NotifyChanged();
}

void CMIDICCSetting::SetNumber(int number)
{
    // Clamped before the comparison: with type CC and 127 held, SetNumber(200) stores 127 again
    // and notifies nobody.
    const int held = ClampNumber(GetType(), number);
    if (m_number.exchange(held, std::memory_order_relaxed) != held)
        NotifyChanged();
}

void CMIDICCSetting::SetAutomationEnabled(bool enabled)
{
    if (m_automationEnabled.exchange(enabled, std::memory_order_relaxed) != enabled)
        NotifyChanged();
}

void CMIDICCSetting::SetCurve(EParamValueCurve curve)
{
    if (m_curve.exchange(curve, std::memory_order_relaxed) != curve)
        NotifyChanged();
}

void CMIDICCSetting::SetMin(double value)
{
    // A NaN compares unequal even to itself, so setting one notifies each time. SetMax behaves the
    // same way.
    if (m_min.exchange(value, std::memory_order_relaxed) != value)
        NotifyChanged();
}

void CMIDICCSetting::SetMax(double value)
{
    if (m_max.exchange(value, std::memory_order_relaxed) != value)
        NotifyChanged();
}

bool CMIDICCSetting::Serialize(Serialization::IWriteDataStream& stream) const
{
    const Fields fields = GetFields();
    // Each write stands left of its "&& ok", so a failure is remembered but does not stop the
    // later fields from being written.
    bool ok = stream.WriteInt("channel", fields.channel);
    ok = stream.WriteInt("version", kStoredVersion) && ok;
    ok = stream.WriteInt("number", fields.number) && ok;
    ok = stream.WriteBool("midiEnabled", fields.midiEnabled) && ok;
    ok = stream.WriteBool("automationEnabled", fields.automationEnabled) && ok;
    const char* curve = GetCurveName(fields.curve);
    // A curve outside the table has no name; the test keeps the null away from WriteString, the
    // entry is left out and the result is false. The type below is handled alike.
    ok = curve != nullptr && stream.WriteString("curve", curve) && ok;
    ok = stream.WriteDouble("min", fields.min) && ok;
    ok = stream.WriteDouble("max", fields.max) && ok;
    const char* type = GetTypeName(fields.type);
    ok = type != nullptr && stream.WriteString("type", type) && ok;
    return ok;
}

// Versions 3 and later (and every partial stream) store both switches; older forms store
// "enabled" for MIDI only, and automation takes its default.
bool CMIDICCSetting::ReadEnables(const Serialization::IReadDataStream& stream, std::int32_t version, Fields& fields) const
{
    if (version > 2 || stream.IsIncremental()) {
        // Both results go into locals first; joining the calls directly with && would skip the
        // automation switch whenever the MIDI one failed to read.
        const bool midi = stream.ReadBool("midiEnabled", fields.midiEnabled);
        const bool automation = stream.ReadBool("automationEnabled", fields.automationEnabled);
        return midi && automation;
    }
    // Replaces the current switch instead of keeping it, so loading an old form gives the same
    // result whatever the setting held before.
    fields.automationEnabled = m_automationDefault;
    return stream.ReadBool("enabled", fields.midiEnabled);
}

bool CMIDICCSetting::DeSerialize(const Serialization::IReadDataStream& stream)
{
    const Fields before = GetFields();
    Fields fields = before;
    std::int32_t version = 0;
    bool ok = stream.ReadInt("version", version);
    ok = stream.ReadInt("channel", fields.channel) && ok;
    ok = stream.ReadInt("number", fields.number) && ok;
    ok = ReadEnables(stream, version, fields) && ok;
    const int curve = ReadName(stream, "curve", kCurveNames);
    // An unrecognised curve falls back to linear, whereas an unrecognised type below keeps the
    // current one. Both make the result false, yet the remaining fields are still applied.
    fields.curve = curve >= 0 ? curve : DataModel::Objects::kCurveLinear;
    ok = curve >= 0 && ok;
    ok = stream.ReadDouble("min", fields.min) && ok;
    ok = stream.ReadDouble("max", fields.max) && ok;
    // Version 1 stored no type: the setting keeps the one it has.
    if (version > 1 || stream.IsIncremental()) {
        const int type = ReadName(stream, "type", kTypeNames);
        if (type >= 0)
            fields.type = type;
        ok = type >= 0 && ok;
    }
    // Must wait until the type is known, since the range depends on it: a stored "CC14Bit" with
    // number 40 loads as 8. Clamping does not make the result false.
    fields.number = ClampNumber(static_cast<EEventTrigger>(fields.type), fields.number);
    ApplyFields(fields);
    // Compared after clamping and notified after storing, so reloading equal values is silent and
    // listeners read the complete new setting.
    if (fields.Differs(before))
        NotifyChanged();
    return ok;
}

int CMIDICCSetting::ClampNumber(EEventTrigger type, int number)
{
    // A 14-bit controller pair is named by its coarse controller; the fine one (32 to 63)
    // names the same pair.
    if (type == kCC14Bit && number >= 32 && number <= 63)
        return number - 32;
    // The upper limit for types without a case of their own. For example, NRPN 20000 gives 16383,
    // pitch bend 5 gives 0, and 14-bit CC 64, just past the fine controllers, gives 31. A negative
    // number gives 0 for every type.
    int high = 127;
    switch (type) {
    case kPitchBend:
    case kChannelTouch: high = 0; break;
    case kNRPN: high = 16383; break;
    case kCC14Bit: high = 31; break;
    default: break;
    }
    return number < 0 ? 0 : (number > high ? high : number);
}

const char* CMIDICCSetting::GetTypeName(int type)
{
    // The range test protects the table access, as the argument is a plain int. The assertion on
    // the table's length makes kEventTriggerCount a valid bound.
    return type >= 0 && type < kEventTriggerCount ? kTypeNames[type] : nullptr;
}

const char* CMIDICCSetting::GetCurveName(int curve)
{
    return curve >= 0 && curve < DataModel::Objects::kCurveCount ? kCurveNames[curve] : nullptr;
}

const char* CMIDICCSetting::GetTypeDisplayNames()
{
    // A function-local static is initialised once even when several threads make the first call
    // together. The returned pointer refers to this string, so callers must not free it.
    static const std::string names = [] {
        std::string joined;
        for (const char* name : kTypeDisplayNames) {
            // Puts the separator between names only, giving "CC;CC 14-bit;NRPN" and so on without
            // a leading ';'. A display name must not contain ';' itself, or the list would split
            // into too many entries.
            if (!joined.empty())
                joined += ';';
            joined += name;
        }
        return joined;
    }();
    return names.c_str();
}

} // namespace Vesk::Audio::Plugin
