/*
 * Owns the MIDI control state and hands out references to it: two collections of CC settings, four
 * action triggers, three output switches and the last message. The getters return the held objects
 * themselves, so an edit made through them takes effect in place, and a reference is good only
 * while the controller lives. No MIDI is interpreted here. A change to an input setting reaches
 * m_inputSettingsChanged through the link made in the constructor, without passing through any
 * method of this class.
 */
#pragma once

#include <atomic>

#include "audio/plugin/midicontrol/CInputMIDICCSetting.h"
#include "audio/plugin/midicontrol/CMIDIActionTriggerSetting.h"
#include "audio/plugin/midicontrol/CMIDICCMessage.h"
#include "audio/plugin/midicontrol/CMIDICCSetting.h"
#include "audio/plugin/midicontrol/IMIDIController.h"
#include "framework/core/coreutilities/TDynamicCollection.h"
#include "framework/core/events/CEventProvider.h"

namespace Vesk::Audio::Plugin {

// The settings store of IMIDIController, sized once from the parameter counts. The switches are
// atomics; the settings are held by value and never move after construction.
class CMIDIController : public IMIDIController {
public:
    using CInputSettings = CoreUtilities::TDynamicCollection<CInputMIDICCSetting, IMIDICCSetting>;
    using COutputSettings = CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting>;

    // Main thread. Default settings: one input setting per input parameter, one output setting
    // per output parameter (negative counts give none).
    CMIDIController(int inputCount, int outputCount);
    // The input settings hold the address of this object's m_inputSettingsChanged, so a memberwise
    // copy could leave them telling the wrong controller.
    CMIDIController(const CMIDIController&) = delete;
    CMIDIController& operator=(const CMIDIController&) = delete;
    ~CMIDIController() override = default;

    // Relaxed order is enough because each switch stands alone: a reader gets the old or the new
    // value and draws nothing else from it. A switch must not be used to signal that other data is
    // ready.
    bool IsParamsMIDIOutputEnabled() const override { return m_paramsOutput.load(std::memory_order_relaxed); }
    void SetParamsMIDIOutputEnabled(bool enabled) override { m_paramsOutput.store(enabled, std::memory_order_relaxed); }
    bool IsProgramChangeOutputEnabled() const override { return m_programOutput.load(std::memory_order_relaxed); }
    void SetProgramChangeOutputEnabled(bool enabled) override { m_programOutput.store(enabled, std::memory_order_relaxed); }
    bool IsBankSelectOutputEnabled() const override { return m_bankOutput.load(std::memory_order_relaxed); }
    void SetBankSelectOutputEnabled(bool enabled) override { m_bankOutput.store(enabled, std::memory_order_relaxed); }
    Containers::IVector<IMIDICCSetting>& GetInputCCSettings() override { return m_inputSettings; }
    const Containers::IConstVector<IMIDICCSetting>& GetInputCCSettings() const override { return m_inputSettings; }
    // Output settings have no shared change event here, so a listener has to register with each
    // setting it cares about.
    Containers::IVector<IMIDICCSetting>& GetOutputCCSettings() override { return m_outputSettings; }
    const Containers::IConstVector<IMIDICCSetting>& GetOutputCCSettings() const override { return m_outputSettings; }
    IMIDIActionTriggerSetting& GetNextPresetTrigger() override { return m_nextPreset; }
    const IMIDIActionTriggerSetting& GetNextPresetTrigger() const override { return m_nextPreset; }
    IMIDIActionTriggerSetting& GetPreviousPresetTrigger() override { return m_previousPreset; }
    const IMIDIActionTriggerSetting& GetPreviousPresetTrigger() const override { return m_previousPreset; }
    IMIDIActionTriggerSetting& GetNextBankTrigger() override { return m_nextBank; }
    const IMIDIActionTriggerSetting& GetNextBankTrigger() const override { return m_nextBank; }
    IMIDIActionTriggerSetting& GetPreviousBankTrigger() override { return m_previousBank; }
    const IMIDIActionTriggerSetting& GetPreviousBankTrigger() const override { return m_previousBank; }
    // This getter and the two event getters below have no const form, so they cannot be reached
    // through a const controller.
    IMIDICCMessage& GetLastMessage() override { return m_lastMessage; }
    Core::IEventProvider& GetEventProvider() override { return m_event; }
    Core::IEventProvider& GetInputCCSettingsChangedEventProvider() override { return m_inputSettingsChanged; }

    // The concrete collections, for the serializers of the state document and global settings.
    CInputSettings& GetInputSettingsCollection() { return m_inputSettings; }
    COutputSettings& GetOutputSettingsCollection() { return m_outputSettings; }
    const CInputSettings& GetInputSettingsCollection() const { return m_inputSettings; }
    const COutputSettings& GetOutputSettingsCollection() const { return m_outputSettings; }

private:
    // All three switches start off, so output stays disabled until a setter turns it on.
    std::atomic<bool> m_paramsOutput{false};
    std::atomic<bool> m_programOutput{false};
    std::atomic<bool> m_bankOutput{false};
    // Before the settings, which tell it of their changes.
    System::CMTEventProvider m_inputSettingsChanged;
    // Members are destroyed in reverse order, so the settings go before the event they point to.
    // Moving this above m_inputSettingsChanged would break that.
    CInputSettings m_inputSettings;
    COutputSettings m_outputSettings;
    // The four triggers are independent; nothing here keeps two of them from having the same
    // channel and number.
    CMIDIActionTriggerSetting m_nextPreset;
    CMIDIActionTriggerSetting m_previousPreset;
    CMIDIActionTriggerSetting m_nextBank;
    CMIDIActionTriggerSetting m_previousBank;
    CMIDICCMessage m_lastMessage;
    Core::CEventProvider m_event;
};

} // namespace Vesk::Audio::Plugin
