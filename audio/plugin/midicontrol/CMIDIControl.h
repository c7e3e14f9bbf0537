#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "audio/midi/IMIDIEvent.h"
#include "audio/midi/IMIDITarget.h"
#include "audio/plugin/midicontrol/CMIDIControlIndex.h"
#include "audio/plugin/midicontrol/CMIDIValueTable.h"
#include "audio/plugin/midicontrol/IMIDIController.h"
#include "audio/plugin/midicontrol/IMIDIGestureTimers.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/TICaptureObject.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::Audio::Plugin {

// MIDI control of a plug-in's parameters and presets over its parameter vectors and its MIDI
// controller: incoming events set input parameters and request presets, outgoing MIDI carries the
// parameters' values and announces the current preset. It keeps the MIDI state of one instance
// (last MIDI values per parameter and channel, bank select, NRPN address, announced programs).
//
// The audio-thread operations allocate nothing and take no lock of their own (setting a parameter
// goes through the parameter's capture object). Settings changes reach the audio thread through a
// snapshot that is rebuilt at the next event after a change. Preset requests cross to the preset
// timer through atomic flags and counters only.
class CMIDIControl {
public:
    using CInputParams = Containers::IVector<DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>>;
    using COutputParams = Containers::IConstVector<DataModel::TIConstCaptureObject<double, DataModel::Objects::IConstParamInfo>>;

    // What a program change asked for, as the preset timer takes it.
    struct CPresetRequest {
        int program = -1;
        int channel = -1;
        int bank = -1;
    };

    // Set-up only (not while processing). The vectors and the controller must outlive this object
    // and keep their sizes; timers may be null.
    CMIDIControl(CInputParams& inputs, const COutputParams& outputs, IMIDIController& controller, IMIDIGestureTimers* timers);
    ~CMIDIControl();
    CMIDIControl(const CMIDIControl&) = delete;
    CMIDIControl& operator=(const CMIDIControl&) = delete;

    // Audio thread: no allocation, no lock. Applies one incoming event; true for a note, control
    // change, pitch bend or pressure event, which is then copied into scratch.
    [[nodiscard]] bool HandleMIDIInputEvent(const MIDI::IConstMIDIEvent& event, MIDI::IMIDIEvent& scratch) noexcept;
    // Audio thread: no allocation, no lock. Whether the event is the control's own, not to be
    // passed on: it moves a MIDI-controlled parameter, selects a preset or a bank (on the program
    // change channel), or fires a preset or bank trigger. The NRPN address and data controllers
    // count as taken while any parameter listens to an NRPN. Changes nothing.
    [[nodiscard]] bool Takes(const MIDI::IConstMIDIEvent& event) const noexcept;
    // Audio thread: no allocation, no lock. Sends the input parameters' changed MIDI values when
    // MIDI output of the input parameters is on (asked inline: it is off by default).
    void EmitParamsMIDIOutput(MIDI::IMIDITarget& target) noexcept
    {
        ApplyPendingUpdates();
        if (m_controller.IsParamsMIDIOutputEnabled())
            EmitChangedParamsMIDI(target);
    }
    // Audio thread: no allocation, no lock. Sends the output parameters' changed MIDI values. A
    // setting with channel 0 sends on channel 1.
    void EmitParamChangesMIDI(MIDI::IMIDITarget& target) noexcept;
    // Any thread. The channel first: off, as it is by default, it answers without asking the
    // controller.
    [[nodiscard]] bool IsPresetMIDIControlEnabled() const noexcept
    {
        return m_programChannel.load(std::memory_order_relaxed) >= 0 &&
               (m_controller.IsBankSelectOutputEnabled() || m_controller.IsProgramChangeOutputEnabled());
    }
    // Audio thread: no allocation, no lock. The next event (iteration 0, 1, ...) that announces the
    // current preset: kind 0 bank select MSB, 1 bank select LSB, 2 program change.
    [[nodiscard]] bool GetPresetMIDIOutputEvent(int kind, MIDI::IMIDIEvent& event, int iteration) noexcept;

    // Any thread. -1 off, 0 any channel, 1 to 16 that channel.
    void SetProgramChangeChannel(int channel) noexcept;
    [[nodiscard]] int GetProgramChangeChannel() const noexcept { return m_programChannel.load(); }
    // Any thread (the presets manager): the current bank and the index within it; -1 for none.
    void SetCurrentPreset(int bank, int indexInBank) noexcept;
    [[nodiscard]] int GetCurrentBank() const noexcept { return m_currentBank.load(); }
    // Any thread: every stored MIDI value is forgotten before the next audio-thread operation,
    // so that the next output sends every value again (after a state load or a prepare); the
    // settings snapshot is taken again with the parameters' current records.
    void ForgetMIDIValues() noexcept { m_forgetRequested.store(true); }

    // Preset timer. True once per program change received: the request's program, channel and
    // bank. Announcements stay off until CompletePresetRequest.
    [[nodiscard]] bool TakePresetRequest(CPresetRequest& request) noexcept;
    // Preset timer: the request has been applied.
    void CompletePresetRequest() noexcept { m_requestDone.store(1); }
    // Preset timer: the preset and bank steps asked by the triggers since the last call.
    [[nodiscard]] int TakePresetSteps() noexcept { return m_presetSteps.exchange(0); }
    [[nodiscard]] int TakeBankSteps() noexcept { return m_bankSteps.exchange(0); }
    // Whether a program change or a step waits for the preset timer. Any thread.
    [[nodiscard]] bool HasPresetWork() const noexcept
    {
        return m_requestPending.load() != 0 || m_presetSteps.load() != 0 || m_bankSteps.load() != 0;
    }

    // The MIDI value last seen or sent for an input parameter on a channel (1-16); -1 for none.
    [[nodiscard]] int GetInputMIDIValue(int param, int channel) const noexcept;

private:
    static constexpr int kChannels = 16;

    void OnSettingsChanged() { m_indexDirty.store(true); }
    // The index rebuilt and the values forgotten when asked for since; two loads otherwise.
    void ApplyPendingUpdates() noexcept
    {
        if (m_indexDirty.load(std::memory_order_relaxed) || m_forgetRequested.load(std::memory_order_relaxed))
            TakePendingUpdates();
    }
    void TakePendingUpdates() noexcept;
    void EmitChangedParamsMIDI(MIDI::IMIDITarget& target) noexcept;
    void HandleProgramAndBank(const MIDI::IConstMIDIEvent& event, int kind, int channel) noexcept;
    void HandleNRPNAddress(int controller, int value) noexcept;
    void ApplyControlChange(int channel, int controller, int value) noexcept;
    void ApplyEntries(const std::int32_t* begin, const std::int32_t* end, int kind, int channel, int data1, int value) noexcept;
    [[nodiscard]] bool ComputePosition(const CMIDIControlIndex::CEntry& entry, int kind, int data1, int value,
                                       double& position) const noexcept;
    [[nodiscard]] double Compose14Bit(const CMIDIControlIndex::CEntry& entry, bool replaceHigh, int value) const noexcept;
    [[nodiscard]] double ComposeNRPN(const CMIDIControlIndex::CEntry& entry, int controller, int value) const noexcept;
    void ApplyPosition(const CMIDIControlIndex::CEntry& entry, int channel, double position) noexcept;
    void HandleTriggers(int kind, int channel, int data1) noexcept;
    [[nodiscard]] bool TakesForPresets(const MIDI::IConstMIDIEvent& event, int kind, int channel) const noexcept;
    [[nodiscard]] bool TakesForParams(int kind, int channel, int data1, int data2) const noexcept;
    [[nodiscard]] bool AnyEntryFits(const std::int32_t* begin, const std::int32_t* end, int kind, int channel, int data1,
                                    int value) const noexcept;
    [[nodiscard]] bool AnyTriggerFires(int kind, int channel, int data1) const noexcept;
    [[nodiscard]] int CurrentMIDIValue(const CMIDIControlIndex::CEntry& entry) const noexcept;
    void SendMessage(MIDI::IMIDITarget& target, int type, int number, int value, int channel) noexcept;
    [[nodiscard]] bool PickAnnouncementChannel(const std::array<int, kChannels>& table, int value, int iteration,
                                               int& channel) noexcept;

    using CInputParam = DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>;

    CInputParams& m_inputs;
    // The input parameters' objects, looked up once: the vector keeps its objects while bound.
    std::vector<CInputParam*> m_inputObjects;
    const COutputParams& m_outputs;
    IMIDIController& m_controller;
    IMIDIGestureTimers* m_timers;
    // The controller's triggers, looked up once: it holds them for its whole life.
    const IMIDIActionTriggerSetting& m_nextBankTrigger;
    const IMIDIActionTriggerSetting& m_previousBankTrigger;
    const IMIDIActionTriggerSetting& m_nextPresetTrigger;
    const IMIDIActionTriggerSetting& m_previousPresetTrigger;
    CMIDIControlIndex m_index;
    Core::TCommand<CMIDIControl> m_settingsListener;
    std::atomic<bool> m_indexDirty{true};
    std::atomic<bool> m_forgetRequested{false};

    CMIDIValueTable m_inputMIDIValues;  // param * 16 + channel - 1
    CMIDIValueTable m_outputMIDIValues; // per output parameter
    int m_bankMSB = -1;
    int m_bankLSB = -1;
    std::atomic<int> m_currentBank{-1};
    std::atomic<int> m_currentIndexInBank{-1};
    std::atomic<int> m_requestProgram{-1};
    std::atomic<int> m_requestChannel{-1};
    std::atomic<std::int32_t> m_requestPending{0};
    std::atomic<std::int32_t> m_bankSelectPending{0};
    std::atomic<std::int32_t> m_requestDone{1};
    std::atomic<std::int32_t> m_presetSteps{0};
    std::atomic<std::int32_t> m_bankSteps{0};
    int m_nrpnMSB = -1;
    int m_nrpnLSB = -1;
    std::array<int, kChannels> m_lastProgram;
    std::array<int, kChannels> m_lastBank;
    std::atomic<int> m_programChannel{-1};
    int m_channelCursor = 0;
};

} // namespace Vesk::Audio::Plugin
