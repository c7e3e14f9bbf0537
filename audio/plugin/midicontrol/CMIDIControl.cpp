/*
 * Turns incoming MIDI events into parameter values and preset requests, and turns parameter values
 * and the current preset back into MIDI. An incoming event updates the bank and NRPN state, picks
 * a bucket of the index by kind and number, and each fitting entry yields a position that sets its
 * parameter. The MIDI value that results is recorded per parameter and channel, and the output
 * side compares against the same record, so it sends only differences. A program change leaves a
 * request in atomics for the preset timer, and announcements pause until the timer completes it.
 * Audio-thread calls first pick up flagged index rebuilds, except the const queries, which read
 * the index as it stands.
 */
#include "audio/plugin/midicontrol/CMIDIControl.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "audio/midi/CMIDIEvent.h"
#include "audio/midi/MIDIMessageFunctions.h"
#include "audio/plugin/midicontrol/MIDIMessageParts.h"
#include "framework/datamodel/objects/IParamPositionMapper.h"

namespace Vesk::Audio::Plugin {

namespace {

using Entry = CMIDIControlIndex::CEntry;

// In each pair of controllers the low half has the high half's number plus 32: 0 and 32 for bank
// select, 6 and 38 for data entry.
constexpr int kBankSelectMSB = 0;
constexpr int kBankSelectLSB = 32;
constexpr int kDataEntryMSB = 6;
constexpr int kDataEntryLSB = 38;
constexpr int kDataIncrement = 96;
constexpr int kDataDecrement = 97;
constexpr int kNRPNLSB = 98;
constexpr int kNRPNMSB = 99;
// Two full 7-bit halves: 127 * 128 + 127.
constexpr int k14BitMax = 16383;

// The MIDI value of a position: min(trunc(position * range + 0.5), range).
int ToMIDIValue(double position, int range)
{
    // Adding a half makes the truncation round to nearest: position 0.5 with range 127 gives 63.5
    // + 0.5 = 64.
    const double scaled = position * range + 0.5;
    // Written as a negated test so that a NaN position also ends as 0.
    if (!(scaled > 0.0))
        return 0;
    // The limit is applied while the number is still a double, because converting a double that
    // does not fit an int is undefined. Position 1.0 with range 127 gives 127.5, which becomes
    // 127.
    return std::min(static_cast<int>(std::min(scaled, static_cast<double>(range))), range);
}

bool IsValidChannel(int channel)
{
    // Channel 0 fails here although settings may use it for any channel, so channel - 1 can index
    // the 16-slot tables.
    return channel >= 1 && channel <= 16;
}

// The channel matches a setting's or trigger's channel: 0 answers every channel.
bool ChannelMatches(int settingChannel, int channel);

// Whether an event of that kind, channel and first data byte fires the trigger.
bool TriggerFires(const IMIDIActionTriggerSetting& trigger, int kind, int channel, int data1)
{
    if (!trigger.IsMIDIEnabled() || !ChannelMatches(trigger.GetChannel(), channel) || trigger.GetNumber() != data1)
        return false;
    // A trigger of any type other than kCC answers note-ons.
    return trigger.GetType() == IMIDIActionTriggerSetting::kCC ? kind == MIDI::kControlChange : kind == MIDI::kNoteOn;
}

// Used by TakesForParams to claim the whole NRPN conversation, both the address and the data
// controllers.
bool IsNRPNController(int controller)
{
    return controller == kNRPNMSB || controller == kNRPNLSB || controller == kDataEntryMSB || controller == kDataEntryLSB ||
           controller == kDataIncrement || controller == kDataDecrement;
}

bool ChannelMatches(int settingChannel, int channel)
{
    return settingChannel == 0 || settingChannel == channel;
}

} // namespace

// The index covers only parameters that also have an input setting. The counts are raised to at
// least 0 before the cast, since a negative int would turn into a huge table size. m_indexDirty
// starts true, so the first audio-thread operation that takes updates rebuilds the index.
CMIDIControl::CMIDIControl(CInputParams& inputs, const COutputParams& outputs, IMIDIController& controller,
                           IMIDIGestureTimers* timers)
    : m_inputs(inputs), m_outputs(outputs), m_controller(controller), m_timers(timers),
      m_nextBankTrigger(std::as_const(controller).GetNextBankTrigger()),
      m_previousBankTrigger(std::as_const(controller).GetPreviousBankTrigger()),
      m_nextPresetTrigger(std::as_const(controller).GetNextPresetTrigger()),
      m_previousPresetTrigger(std::as_const(controller).GetPreviousPresetTrigger()),
      m_index(std::min(inputs.GetCount(), controller.GetInputCCSettings().GetCount())),
      m_settingsListener(this, &CMIDIControl::OnSettingsChanged),
      m_inputMIDIValues(static_cast<std::size_t>(std::max(inputs.GetCount(), 0)) * kChannels),
      m_outputMIDIValues(static_cast<std::size_t>(std::max(outputs.GetCount(), 0)))
{
    // No program or bank is -1, so the first announcement finds every channel out of date.
    m_lastProgram.fill(-1);
    m_lastBank.fill(-1);
    m_inputObjects.reserve(static_cast<std::size_t>(std::max(inputs.GetCount(), 0)));
    for (int i = 0; i < inputs.GetCount(); ++i)
        m_inputObjects.push_back(&inputs.GetAt(i));
    // The response curves are shared objects made on first use: make them here, not on the audio
    // thread.
    for (int curve = 0; curve < DataModel::Objects::kCurveCount; ++curve)
        (void)CMIDIRange::Make(curve, 0.0, 0.0);
    m_controller.GetInputCCSettingsChangedEventProvider().AddListenerRef(m_settingsListener);
}

CMIDIControl::~CMIDIControl()
{
    // The listener is a member that calls back into this object, so it has to leave the provider
    // before the members are destroyed.
    m_controller.GetInputCCSettingsChangedEventProvider().RemoveListenerRef(m_settingsListener);
}

void CMIDIControl::TakePendingUpdates() noexcept
{
    // The cheap relaxed load spares the exchange when nothing is pending. The flag is cleared
    // before the rebuild, so a change that arrives during it sets the flag again and gets a
    // rebuild of its own.
    if (m_indexDirty.load(std::memory_order_relaxed) && m_indexDirty.exchange(false))
        m_index.Rebuild(m_controller.GetInputCCSettings(), m_inputs);
    if (m_forgetRequested.load(std::memory_order_relaxed) && m_forgetRequested.exchange(false)) {
        // A prepare may have changed the parameters' records: their positions are taken again.
        m_index.Rebuild(m_controller.GetInputCCSettings(), m_inputs);
        // With the records forgotten, the next comparison on the output side finds a difference
        // and sends the value again.
        m_inputMIDIValues.Forget();
        m_outputMIDIValues.Forget();
    }
}

bool CMIDIControl::HandleMIDIInputEvent(const MIDI::IConstMIDIEvent& event, MIDI::IMIDIEvent& scratch) noexcept
{
    // Must come before any bucket is read, or the event would be matched against settings that
    // have since changed.
    ApplyPendingUpdates();
    const int kind = MIDI::GetMessageKind(event);
    const int channel = MIDI::GetChannel(event);
    // The comparison counts on the kinds handled below being numbered no higher than
    // kChannelPressure. The size test makes data[1] readable.
    if (kind > MIDI::kChannelPressure || !IsValidChannel(channel) || event.GetSize() < 2)
        return false;
    // Runs before the program change exit below: a program change returns false, yet its request
    // has been recorded by then.
    HandleProgramAndBank(event, kind, channel);
    const unsigned char* data = event.GetData();
    // The mask keeps the number within 0 to 127, which also keeps the bucket index inside its
    // group.
    const int data1 = data[1] & 0x7F;
    const int data2 = event.GetSize() >= 3 ? data[2] & 0x7F : 0;
    // The address is updated before the entries are applied, because ComputePosition matches NRPN
    // entries against it.
    if (kind == MIDI::kControlChange)
        HandleNRPNAddress(data1, data2);
    if (kind == MIDI::kProgramChange)
        return false;
    // Copied only once the event is known to be of a reported kind, so scratch stays untouched
    // when the result is false.
    MIDI::CopyEvent(event, scratch);
    switch (kind) {
    case MIDI::kNoteOff:
    case MIDI::kNoteOn:
        ApplyEntries(m_index.BucketBegin(CMIDIControlIndex::kNoteBuckets + data1),
                     m_index.BucketEnd(CMIDIControlIndex::kNoteBuckets + data1), kind, channel, data1, data2);
        break;
    case MIDI::kControlChange: ApplyControlChange(channel, data1, data2); break;
    case MIDI::kPolyPressure:
        ApplyEntries(m_index.BucketBegin(CMIDIControlIndex::kPolyBuckets + data1),
                     m_index.BucketEnd(CMIDIControlIndex::kPolyBuckets + data1), kind, channel, data1, data2);
        break;
    case MIDI::kPitchBend:
        // A bend has no number, so it uses one list and passes 0. Adding 8192 moves the centred
        // bend to 0 to 16383: a wheel at rest, 0, becomes 8192.
        ApplyEntries(m_index.BucketBegin(CMIDIControlIndex::kPitchBendList), m_index.BucketEnd(CMIDIControlIndex::kPitchBendList),
                     kind, channel, 0, MIDI::GetPitchBend(event) + 8192);
        break;
    case MIDI::kChannelPressure:
        // Channel pressure carries its amount in the first data byte, so data1 goes in as the
        // value and 0 as the number.
        ApplyEntries(m_index.BucketBegin(CMIDIControlIndex::kChannelTouchList),
                     m_index.BucketEnd(CMIDIControlIndex::kChannelTouchList), kind, channel, 0, data1);
        break;
    default: break;
    }
    HandleTriggers(kind, channel, kind == MIDI::kPitchBend || kind == MIDI::kChannelPressure ? 0 : data1);
    // True tells that the event was of a handled kind, not that a parameter or trigger matched;
    // Takes answers that question.
    return true;
}

void CMIDIControl::HandleProgramAndBank(const MIDI::IConstMIDIEvent& event, int kind, int channel) noexcept
{
    const int programChannel = m_programChannel.load(std::memory_order_relaxed);
    if (programChannel == -1 || (programChannel != 0 && programChannel != channel))
        return;
    if (kind == MIDI::kProgramChange) {
        // These relaxed stores become visible to the timer through the exchange on
        // m_requestPending below, which must stay after them.
        m_requestProgram.store(MIDI::GetProgramNumber(event), std::memory_order_relaxed);
        m_requestChannel.store(channel, std::memory_order_relaxed);
        std::int32_t expected = 1;
        // The bank changes only if a bank select arrived since the last program change; otherwise
        // the program is chosen in the current bank.
        if (m_bankSelectPending.compare_exchange_strong(expected, 0)) {
            // With both halves, MSB 1 and LSB 2 give bank 130. A half that came alone is the bank
            // number itself, so MSB 1 without an LSB gives bank 1.
            if (m_bankMSB >= 0 && m_bankLSB >= 0)
                m_currentBank.store(m_bankMSB * 128 + m_bankLSB);
            else if (m_bankMSB >= 0)
                m_currentBank.store(m_bankMSB);
            else if (m_bankLSB >= 0)
                m_currentBank.store(m_bankLSB);
            // The halves are used up, so the next bank select starts afresh instead of pairing
            // with an old half.
            m_bankMSB = -1;
            m_bankLSB = -1;
        }
        // Cleared before the request is published. In the other order the timer could take and
        // complete the request first, and this late 0 would then keep announcements off.
        m_requestDone.exchange(0);
        m_requestPending.exchange(1);
        return;
    }
    if (kind != MIDI::kControlChange)
        return;
    const int controller = MIDI::GetControllerNumber(event);
    if (controller != kBankSelectMSB && controller != kBankSelectLSB)
        return;
    (controller == kBankSelectMSB ? m_bankMSB : m_bankLSB) = MIDI::GetControllerValue(event);
    m_requestPending.exchange(0);
    // A bank select alone does not change m_currentBank; it waits here for the program change that
    // follows.
    m_bankSelectPending.exchange(1);
}

void CMIDIControl::HandleNRPNAddress(int controller, int value) noexcept
{
    if (controller == kNRPNMSB) {
        m_nrpnMSB = value;
        // A new MSB starts at LSB 0, so an address is complete even if no LSB follows. Controllers
        // 99 = 3 and 98 = 5 address NRPN 3 * 128 + 5 = 389. The address is shared by all channels.
        m_nrpnLSB = 0;
    } else if (controller == kNRPNLSB) {
        m_nrpnLSB = value;
    }
}

// The controller's bucket and, while an NRPN is addressed, the NRPN settings, merged in
// parameter order.
void CMIDIControl::ApplyControlChange(int channel, int controller, int value) noexcept
{
    const std::int32_t* a = m_index.BucketBegin(CMIDIControlIndex::kControlBuckets + controller);
    const std::int32_t* aEnd = m_index.BucketEnd(CMIDIControlIndex::kControlBuckets + controller);
    const std::int32_t* b = m_index.BucketBegin(CMIDIControlIndex::kNRPNList);
    const std::int32_t* bEnd = m_index.BucketEnd(CMIDIControlIndex::kNRPNList);
    // Without a complete address the NRPN list is treated as empty, which leaves just the
    // controller's bucket.
    if (m_nrpnMSB < 0 || m_nrpnLSB < 0)
        b = bEnd;
    while (a != aEnd && b != bEnd) {
        // A reference to the chosen pointer, so that the increment below advances that list. Slots
        // 2 and 7 in the bucket and 4 in the NRPN list are applied as 2, 4, 7. Both lists must be
        // in ascending order.
        const std::int32_t*& next = *a < *b ? a : b;
        ApplyEntries(next, next + 1, MIDI::kControlChange, channel, controller, value);
        ++next;
    }
    // At most one of the two lists still has slots here; the call for the other does nothing.
    ApplyEntries(a, aEnd, MIDI::kControlChange, channel, controller, value);
    ApplyEntries(b, bEnd, MIDI::kControlChange, channel, controller, value);
}

void CMIDIControl::ApplyEntries(const std::int32_t* begin, const std::int32_t* end, int kind, int channel, int data1,
                                int value) noexcept
{
    const Entry* entries = m_index.GetEntries();
    for (const std::int32_t* slot = begin; slot != end; ++slot) {
        const Entry& entry = entries[*slot];
        // The entry's channel may be 0, but the event's own channel is passed on, since the MIDI
        // value is recorded under it.
        if (!ChannelMatches(entry.channel, channel))
            continue;
        double position = 0.0;
        if (ComputePosition(entry, kind, data1, value, position))
            ApplyPosition(entry, channel, position);
    }
}

// The bucket already matched the number; the type decides whether the event kind fits.
bool CMIDIControl::ComputePosition(const Entry& entry, int kind, int data1, int value, double& position) const noexcept
{
    // Some cases write the position even when they return false, so a caller may use it only after
    // true.
    switch (entry.type) {
    case IMIDICCSetting::kCC: position = value / 127.0; return kind == MIDI::kControlChange && data1 == entry.number;
    case IMIDICCSetting::kCC14Bit:
        if (kind != MIDI::kControlChange)
            return false;
        // Controllers below 32 carry the high half and the others the low half: 7 replaces the
        // high half, 39 the low one.
        position = Compose14Bit(entry, data1 < 32, value);
        return true;
    case IMIDICCSetting::kNRPN:
        if (kind != MIDI::kControlChange || m_nrpnMSB < 0 || m_nrpnLSB < 0 || m_nrpnMSB * 128 + m_nrpnLSB != entry.number)
            return false;
        position = ComposeNRPN(entry, data1, value);
        return true;
    case IMIDICCSetting::kNoteVelocity: position = value / 127.0; return kind == MIDI::kNoteOn;
    // A note-on with velocity 0 counts as a note-off, as MIDI allows.
    case IMIDICCSetting::kNoteOnOff: position = kind == MIDI::kNoteOn && value > 0 ? 1.0 : 0.0; return true;
    // A note-off gives 0 whatever its release velocity.
    case IMIDICCSetting::kNote: position = kind == MIDI::kNoteOn ? value / 127.0 : 0.0; return true;
    case IMIDICCSetting::kPolyTouch: position = value / 127.0; return kind == MIDI::kPolyPressure;
    case IMIDICCSetting::kPitchBend: position = value / 16383.0; return kind == MIDI::kPitchBend;
    case IMIDICCSetting::kChannelTouch: position = value / 127.0; return kind == MIDI::kChannelPressure;
    default: return false;
    }
}

int CMIDIControl::CurrentMIDIValue(const Entry& entry) const noexcept
{
    // Starts from the parameter's present value, not from the last MIDI value recorded, so a
    // half-value message builds on changes made by other means too.
    const CInputParam& param = *m_inputObjects[static_cast<std::size_t>(entry.param)];
    return ToMIDIValue(ParamValueToPosition(param.GetInfo(), entry.range, param.GetValue()), GetMIDIRange(entry.type));
}

double CMIDIControl::Compose14Bit(const Entry& entry, bool replaceHigh, int value) const noexcept
{
    // The half that is not sent keeps its present value. At position 0.5 the current value is
    // 8192, halves 64 and 0; a low half of 10 then gives 8202 / 16383.
    const int current = CurrentMIDIValue(entry);
    int high = current / 128;
    int low = current % 128;
    (replaceHigh ? high : low) = value;
    return (high * 128 + low) / static_cast<double>(k14BitMax);
}

// Data entry replaces a half; increment and decrement carry between the halves (low 127 + 1 is
// high + 1, low 0) and stop at 0 and 16383.
double CMIDIControl::ComposeNRPN(const Entry& entry, int controller, int value) const noexcept
{
    const int current = CurrentMIDIValue(entry);
    int high = current / 128;
    int low = current % 128;
    if (controller == kDataEntryMSB) {
        high = value;
    } else if (controller == kDataEntryLSB) {
        low = value;
    } else if (controller == kDataIncrement) {
        // The data byte is the step size. From halves 5 and 120, a step of 10 gives 130, which
        // carries to 6 and 2. One carry is enough, as both terms are at most 127.
        low += value;
        if (low > 127) {
            low -= 128;
            ++high;
        }
    } else if (controller == kDataDecrement) {
        // From halves 5 and 3, a step of 10 gives -7, which borrows to 4 and 121: 643 - 10 = 633.
        low -= value;
        if (low < 0) {
            low += 128;
            --high;
        }
    }
    // The carry can leave high at 128 or -1; 127 and 127 plus 1 makes 16384, which is held at
    // 16383.
    const int word = std::clamp(high * 128 + low, 0, k14BitMax);
    return word / static_cast<double>(k14BitMax);
}

void CMIDIControl::ApplyPosition(const Entry& entry, int channel, double position) noexcept
{
    CInputParam& param = *m_inputObjects[static_cast<std::size_t>(entry.param)];
    const auto& info = param.GetInfo();
    const DataModel::Objects::IParamPositionMapper* mapper = info.GetPositionMapper();
    const double value = ParamPositionToValue(info, mapper, entry.range, position);
    // The capture opens before the value is set, and nothing in this class ends it.
    param.BeginCapture();
    param.SetValue(value);
    const int range = GetMIDIRange(entry.type);
    // The record is computed back from the mapped value, the way CurrentMIDIValue does it, instead
    // of keeping the raw byte. A mapping that moves the value therefore does not look like a
    // change to send back on this channel.
    m_inputMIDIValues.Set(static_cast<std::size_t>(entry.param) * kChannels + static_cast<std::size_t>(channel - 1),
                          ToMIDIValue(ParamValueToPosition(info, mapper, entry.range, value), range));
    // Each value restarts the parameter's timer, so a run of messages keeps pushing it forward.
    if (m_timers != nullptr)
        m_timers->RestartGestureTimer(entry.param);
}

void CMIDIControl::HandleTriggers(int kind, int channel, int data1) noexcept
{
    if (kind != MIDI::kControlChange && kind != MIDI::kNoteOn)
        return;
    const auto fires = [&](const IMIDIActionTriggerSetting& trigger) { return TriggerFires(trigger, kind, channel, data1); };
    // The triggers are tested independently, so one event can fire several. The counters hold net
    // steps: one next and one previous before the timer looks cancel out.
    if (fires(m_nextBankTrigger))
        m_bankSteps.fetch_add(1);
    if (fires(m_previousBankTrigger))
        m_bankSteps.fetch_sub(1);
    if (fires(m_nextPresetTrigger))
        m_presetSteps.fetch_add(1);
    if (fires(m_previousPresetTrigger))
        m_presetSteps.fetch_sub(1);
}

// Taking ---------------------------------------------------------------------------------------

bool CMIDIControl::Takes(const MIDI::IConstMIDIEvent& event) const noexcept
{
    // Pending updates are not applied here, because the query is const. It answers from the index
    // as the last updating call left it.
    const int kind = MIDI::GetMessageKind(event);
    const int channel = MIDI::GetChannel(event);
    if (kind > MIDI::kChannelPressure || !IsValidChannel(channel) || event.GetSize() < 2)
        return false;
    // Asked before the program change exit, since a program change can be taken only for presets.
    if (TakesForPresets(event, kind, channel))
        return true;
    if (kind == MIDI::kProgramChange)
        return false;
    const unsigned char* data = event.GetData();
    const int data1 = data[1] & 0x7F;
    const int data2 = event.GetSize() >= 3 ? data[2] & 0x7F : 0;
    const bool noNumber = kind == MIDI::kPitchBend || kind == MIDI::kChannelPressure;
    return TakesForParams(kind, channel, data1, data2) || AnyTriggerFires(kind, channel, noNumber ? 0 : data1);
}

bool CMIDIControl::TakesForPresets(const MIDI::IConstMIDIEvent& event, int kind, int channel) const noexcept
{
    const int programChannel = m_programChannel.load(std::memory_order_relaxed);
    // The same channel rule as in HandleProgramAndBank, so what is claimed here is what that
    // method acts on.
    if (programChannel == -1 || (programChannel != 0 && programChannel != channel))
        return false;
    if (kind == MIDI::kProgramChange)
        return true;
    if (kind != MIDI::kControlChange)
        return false;
    const int controller = MIDI::GetControllerNumber(event);
    return controller == kBankSelectMSB || controller == kBankSelectLSB;
}

bool CMIDIControl::TakesForParams(int kind, int channel, int data1, int data2) const noexcept
{
    auto bucket = [&](int index, int first, int value) {
        return AnyEntryFits(m_index.BucketBegin(index), m_index.BucketEnd(index), kind, channel, first, value);
    };
    switch (kind) {
    case MIDI::kNoteOff:
    case MIDI::kNoteOn: return bucket(CMIDIControlIndex::kNoteBuckets + data1, data1, data2);
    case MIDI::kControlChange:
        // Claimed whenever the NRPN list is not empty, whatever the address or channel, so that
        // the messages of one NRPN sequence are not split between this control and the next
        // receiver.
        if (IsNRPNController(data1) &&
            m_index.BucketBegin(CMIDIControlIndex::kNRPNList) != m_index.BucketEnd(CMIDIControlIndex::kNRPNList))
            return true;
        return bucket(CMIDIControlIndex::kControlBuckets + data1, data1, data2);
    case MIDI::kPolyPressure: return bucket(CMIDIControlIndex::kPolyBuckets + data1, data1, data2);
    // The value is passed as 0 because only the fit matters, and for a pitch bend that does not
    // depend on the amount.
    case MIDI::kPitchBend: return bucket(CMIDIControlIndex::kPitchBendList, 0, 0);
    case MIDI::kChannelPressure: return bucket(CMIDIControlIndex::kChannelTouchList, 0, data1);
    default: return false;
    }
}

bool CMIDIControl::AnyEntryFits(const std::int32_t* begin, const std::int32_t* end, int kind, int channel, int data1,
                                int value) const noexcept
{
    const Entry* entries = m_index.GetEntries();
    for (const std::int32_t* slot = begin; slot != end; ++slot) {
        double position = 0.0;
        const Entry& entry = entries[*slot];
        // The same two tests as in ApplyEntries, with the position thrown away, so both agree on
        // which entries an event reaches.
        if (ChannelMatches(entry.channel, channel) && ComputePosition(entry, kind, data1, value, position))
            return true;
    }
    return false;
}

bool CMIDIControl::AnyTriggerFires(int kind, int channel, int data1) const noexcept
{
    for (const IMIDIActionTriggerSetting* trigger :
         {&m_nextBankTrigger, &m_previousBankTrigger, &m_nextPresetTrigger, &m_previousPresetTrigger})
        if (TriggerFires(*trigger, kind, channel, data1))
            return true;
    return false;
}

void CMIDIControl::SendMessage(MIDI::IMIDITarget& target, int type, int number, int value, int channel) noexcept
{
    MIDI::CMIDIEvent event;
    // One setting type may need several messages; parts are built from 0 upwards until the builder
    // reports that there is none.
    for (int part = 0; BuildMIDIMessagePart(type, number, value, event, part); ++part) {
        // The builder is given no channel, so it is set on each part after building.
        MIDI::SetChannel(event, channel);
        (void)target.ReceiveEvent(event);
    }
}

void CMIDIControl::EmitChangedParamsMIDI(MIDI::IMIDITarget& target) noexcept
{
    const Entry* entries = m_index.GetEntries();
    for (int e = 0; e < m_index.GetEntryCount(); ++e) {
        const Entry& entry = entries[e];
        const int value = CurrentMIDIValue(entry);
        // Channel 0 means the value is tracked and sent on all 16 channels, each with its own
        // record.
        const bool anyChannel = entry.channel == 0;
        if (!anyChannel && !IsValidChannel(entry.channel))
            continue;
        const int first = anyChannel ? 1 : entry.channel;
        const int last = anyChannel ? kChannels : entry.channel;
        MIDI::CMIDIEvent probe;
        // Built once to learn whether this type, number and value make a message at all; the
        // answer is the same for each channel.
        const bool hasMessage = BuildMIDIMessagePart(entry.type, entry.number, value, probe, 0);
        for (int channel = first; channel <= last; ++channel) {
            // Parameter 2 on channel 3 uses slot 2 * 16 + 2 = 34.
            const std::size_t slot = static_cast<std::size_t>(entry.param) * kChannels + static_cast<std::size_t>(channel - 1);
            // A value that arrived on this channel is already recorded, so it is not echoed there.
            // With an any-channel setting the other channels still receive it.
            if (m_inputMIDIValues.Get(slot) == value)
                continue;
            m_inputMIDIValues.Set(slot, value);
            if (hasMessage)
                SendMessage(target, entry.type, entry.number, value, channel);
        }
    }
}

void CMIDIControl::EmitParamChangesMIDI(MIDI::IMIDITarget& target) noexcept
{
    ApplyPendingUpdates();
    const Containers::IConstVector<IMIDICCSetting>& settings = std::as_const(m_controller).GetOutputCCSettings();
    // Guards against a settings list and a parameter vector of different lengths.
    const int count = std::min(settings.GetCount(), static_cast<int>(m_outputMIDIValues.GetCount()));
    for (int i = 0; i < count; ++i) {
        const IMIDICCSetting& setting = settings.GetAt(i);
        if (!setting.IsMIDIEnabled())
            continue;
        const auto& param = m_outputs.GetAt(i);
        const int type = setting.GetType();
        const int value = ToMIDIValue(ParamValueToPosition(param.GetInfo(), setting, param.GetValue()), GetMIDIRange(type));
        // The comparison is between MIDI values, so a move smaller than one step sends nothing:
        // with range 127, positions 0.500 and 0.501 both give 64.
        if (value == m_outputMIDIValues.Get(static_cast<std::size_t>(i)))
            continue;
        m_outputMIDIValues.Set(static_cast<std::size_t>(i), value);
        // Channel 0 (any) sends on channel 1; a channel outside 0 to 16 sends nothing.
        const int channel = setting.GetChannel() == 0 ? 1 : setting.GetChannel();
        if (IsValidChannel(channel))
            SendMessage(target, type, setting.GetNumber(), value, channel);
    }
}

bool CMIDIControl::PickAnnouncementChannel(const std::array<int, kChannels>& table, int value, int iteration,
                                           int& channel) noexcept
{
    const int programChannel = m_programChannel.load(std::memory_order_relaxed);
    // With a fixed channel there is at most one announcement, and none if that channel already has
    // the value.
    if (programChannel > 0) {
        channel = programChannel;
        return table[static_cast<std::size_t>(programChannel - 1)] != value;
    }
    // The cursor counts the channels skipped in this pass. If channels 1 and 3 already have the
    // value, iteration 0 skips one and picks channel 2, and iteration 1 starts at channel 3, skips
    // it and picks 4. Iterations must therefore run from 0 without gaps.
    int walk = iteration + m_channelCursor;
    while (walk < kChannels && table[static_cast<std::size_t>(walk)] == value) {
        ++walk;
        ++m_channelCursor;
    }
    if (walk >= kChannels)
        return false;
    channel = walk + 1;
    return true;
}

bool CMIDIControl::GetPresetMIDIOutputEvent(int kind, MIDI::IMIDIEvent& event, int iteration) noexcept
{
    const int programChannel = m_programChannel.load(std::memory_order_relaxed);
    // While a program change waits to be applied, the stored preset may still be the old one, so
    // nothing is announced.
    if (kind < 0 || kind > 2 || m_requestDone.load() == 0 || programChannel < 0 || programChannel > 16)
        return false;
    if (!(kind == 2 ? m_controller.IsProgramChangeOutputEnabled() : m_controller.IsBankSelectOutputEnabled()))
        return false;
    if (iteration < 0 || iteration > 15 || (programChannel > 0 && iteration != 0))
        return false;
    // A new pass over the channels begins, so the skips of the previous pass are dropped.
    if (iteration == 0)
        m_channelCursor = 0;
    const int value = kind == 2 ? m_currentIndexInBank.load() : m_currentBank.load();
    if (value < 0)
        return false;
    int channel = 0;
    if (!PickAnnouncementChannel(kind == 2 ? m_lastProgram : m_lastBank, value, iteration, channel))
        return false;
    const auto slot = static_cast<std::size_t>(channel - 1);
    if (kind == 2) {
        // A program number has 7 bits, so a preset beyond index 127 in its bank is not announced,
        // and no record is made for it.
        if (value > 127 || !BuildMIDIMessagePart(IMIDICCSetting::kCC, 0, 0, event, 0))
            return false;
        m_lastProgram[slot] = value;
        // 0xC0 is the program change status with empty channel bits; SetChannel below fills them
        // in.
        event.GetMutableData()[0] = 0xC0;
        event.GetMutableData()[1] = static_cast<unsigned char>(value);
    } else {
        if (kind == 1) {
            // Only the LSB pass records the bank. The MSB pass has to come first and leaves the
            // table alone, so that the LSB pass visits the same channels. Bank 130 goes out as MSB
            // 1 and LSB 2.
            m_lastBank[slot] = value;
            (void)BuildMIDIMessagePart(IMIDICCSetting::kCC, kBankSelectLSB, value % 128, event, 0);
        } else {
            (void)BuildMIDIMessagePart(IMIDICCSetting::kCC, kBankSelectMSB, (value / 128) % 128, event, 0);
        }
        // After a bank select the program has to be sent again on this channel even if its number
        // is unchanged.
        m_lastProgram[slot] = -1;
    }
    MIDI::SetChannel(event, channel);
    event.SetTime(0.0);
    return true;
}

void CMIDIControl::SetProgramChangeChannel(int channel) noexcept
{
    m_programChannel.store(channel);
}

void CMIDIControl::SetCurrentPreset(int bank, int indexInBank) noexcept
{
    // HandleProgramAndBank also writes the bank when a program change follows a bank select; a
    // later call here replaces that value.
    m_currentBank.store(bank);
    m_currentIndexInBank.store(indexInBank);
}

bool CMIDIControl::TakePresetRequest(CPresetRequest& request) noexcept
{
    // The exchange claims the request, so it is taken once, and it comes before the loads so that
    // they see what was published. Program changes that arrive before the timer runs merge into
    // the last one.
    if (m_requestPending.exchange(0) == 0)
        return false;
    request.program = m_requestProgram.load(std::memory_order_relaxed);
    request.channel = m_requestChannel.load(std::memory_order_relaxed);
    request.bank = m_currentBank.load();
    return true;
}

int CMIDIControl::GetInputMIDIValue(int param, int channel) const noexcept
{
    // A bad parameter index or channel gives the same -1 as a value not yet known.
    if (param < 0 || param >= m_inputs.GetCount() || !IsValidChannel(channel))
        return -1;
    return m_inputMIDIValues.Get(static_cast<std::size_t>(param) * kChannels + static_cast<std::size_t>(channel - 1));
}

} // namespace Vesk::Audio::Plugin
