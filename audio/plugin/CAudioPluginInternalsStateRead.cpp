// Reading the plug-in's state document. The document is outside input (a host hands back whatever
// it stored, a preset file may come from anywhere): every index and count is checked against the
// plug-in's own collections, and values of the wrong type count as missing.
#include <cstring>
#include <memory>
#include <mutex>

#include "audio/dsp/core/IIOConfiguration.h"
#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "audio/plugin/state/ApplicativeContexts.h"
#include "audio/plugin/state/CInputParamsSerializer.h"
#include "audio/plugin/state/CInputStringsDeSerializer.h"
#include "audio/plugin/state/CPluginGUIStateSection.h"
#include "audio/plugin/state/StateDocumentKeys.h"
#include "audio/plugin/state/TInputObjectsDeSerializer.h"
#include "framework/core/serialization/CEmptyDataObject.h"
#include "framework/core/serialization/TVectorDeSerializer.h"
#include "framework/core/system/COptionalLockGuard.h"
#include "framework/core/system/Paths.h"
#include "framework/datamodel/CDataModelPersistencyPolicy.h"
#include "framework/datamodel/objects/MetadataReaders.h"
#include "framework/datamodel/objects/ObjectPersistence.h"

namespace Vesk::Audio::Plugin {

using namespace StateKeys;

namespace {

// Only the exact text "true" locks. A missing context, a missing attribute or another spelling
// such as "True" counts as not locked.
bool IsHostControllerLocked(const Containers::IConstNamedAttributes* context)
{
    const char* value = context != nullptr ? context->GetValue(kHostControllerLocked) : nullptr;
    return value != nullptr && std::strcmp(value, "true") == 0;
}

// A switch: the stored value, else false from a complete stream, else the current value.
bool ReadSwitch(const Serialization::IReadDataStream& stream, const char* name, bool current)
{
    bool value = current;
    if (stream.ReadBool(name, value))
        return value;
    return stream.IsIncremental() ? current : false;
}

// A section: from the stream, or (missing from a complete stream) from the fallback.
void ReadSection(const Serialization::IReadDataStream& stream, const Serialization::IReadDataStream& fallback, const char* name,
                 Serialization::IDeSerialize& section)
{
    // On the fallback the section runs its own reading code against an empty object, so the
    // section itself settles what its missing values become. An incremental stream without the
    // section leaves the current values alone.
    if (!stream.ReadObject(name, section) && !stream.IsIncremental())
        (void)section.DeSerialize(fallback);
}

// The trigger as its concrete, readable setting.
Serialization::IDeSerialize& Reader(IMIDIActionTriggerSetting& trigger)
{
    return dynamic_cast<CMIDIActionTriggerSetting&>(trigger);
}

} // namespace

// Takes the locks in the order editor, state change, state and, inside ReadDSPState, DSP state;
// other code that needs several of them has to keep this order to avoid a deadlock. The captures
// are begun before the first input is read and ended only after the state lock is released.
bool CAudioPluginInternalsBase::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // A version that is not an integer counts as missing (0), as every value of the wrong type does.
    int32_t version = 0;
    if (!stream.ReadInt(kVersion, version))
        version = 0;
    // This test comes before any lock, flag or capture, so a refused document needs nothing
    // undone.
    if (version < 0)
        return false; // not a state document this plug-in can vouch for: nothing changes
    // The editor's lock first (its part is read below, and it reads this state under that lock).
    Core::COptionalLockGuard editor(GetEditorLock());
    // The flag stays up through the host update and the end notice, so code that tests it while
    // being called from those still sees a load in progress.
    m_stateBeingLoaded.store(true);
    if (m_midiControl != nullptr)
        m_midiControl->ForgetMIDIValues();
    std::lock_guard<System::CCriticalSection> changeLock(m_stateChangeLock);
    // Begin is matched by EndBeforeNotice below. Changes can nest, and only the one that answers
    // outermost sends the notice, so a load inside a larger change stays quiet.
    m_stateChanges.Begin();
    ReadSelectedIOConfig(stream);
    SetCaptures(true);
    m_presets.ReadIdentity(stream);
    bool dspStateRead = false;
    {
        std::lock_guard<System::CCriticalSection> state(m_stateLock);
        // A false answer means that the host has locked the controller, and then the program
        // change settings stay as they are too.
        if (ReadMIDIControllerPart(stream))
            ReadProgramChangePart(stream);
        ReadInputSections(stream, version);
        dspStateRead = ReadDSPState(stream, version);
        ReadTrailingSections(stream);
    }
    // The captures are released and the host told before the model and the interface hear that
    // the change ended: they find every object free and the host's view up to date.
    const bool outermost = m_stateChanges.EndBeforeNotice();
    SetCaptures(false);
    // The host is told only when the DSP core's state was really read; a document too old to hold
    // one skips this step.
    if (dspStateRead && m_hostUpdate != nullptr)
        m_hostUpdate->Execute();
    if (outermost)
        m_stateChanges.NotifyEnded();
    m_stateBeingLoaded.store(false);
    // The DSP core takes what was read at the ticks that follow.
    Wake();
    // True says that the document was accepted, not that each section was there: missing sections
    // were already settled by the fallbacks or left as they were.
    return true;
}

void CAudioPluginInternalsBase::ReadSelectedIOConfig(const Serialization::IReadDataStream& stream)
{
    const Containers::IConstNamedAttributes* context = stream.GetContext();
    if (!m_features.ioConfigurationSelection || IsPresetContext(context) || IsInitContext(context) || m_dsp == nullptr)
        return;
    // The index starts at the current one, so an incremental stream without the key changes
    // nothing, while a complete stream without it gives -1.
    int32_t index = m_selectedIOConfig.load();
    if (!stream.ReadInt(kSelectedIOConfig, index) && !stream.IsIncremental())
        index = -1;
    const int count = m_dsp->GetProcessInfo().GetIOConfigurations().GetCount();
    // With three configurations, -1 to 2 are accepted; a stored 3 is ignored and the current
    // selection stays.
    if (index >= -1 && index < count)
        SetSelectedIOConfig(index);
}

// Begins or ends the capture of every input object. DeSerialize calls it once with true and once
// with false, and each begin needs its end, so both passes must cover the same objects.
void CAudioPluginInternalsBase::SetCaptures(bool capturing)
{
    auto set = [capturing](Core::ICapture& capture) {
        if (capturing)
            capture.BeginCapture();
        else
            capture.EndCapture();
    };
    auto setAll = [&](auto& factories) {
        for (int i = 0; i < factories.GetCount(); ++i)
            set(factories.GetFactory(i));
    };
    // The bound parameters come first when captures begin and last when they end, so they stay
    // captured for as long as any of the other inputs is.
    CParams* params = m_boundParams.load();
    if (capturing && params != nullptr) {
        for (int i = 0; i < params->GetCount(); ++i)
            set(params->GetAt(i));
    }
    for (int i = 0; i < m_privateInputs.GetCount(); ++i)
        set(m_privateInputs.GetVector()[i]);
    setAll(m_inputStrings);
    setAll(m_inputCurves);
    setAll(m_inputSurfaces);
    setAll(m_inputCustomProperties);
    if (!capturing && params != nullptr) {
        for (int i = 0; i < params->GetCount(); ++i)
            set(params->GetAt(i));
    }
}

// Tells whether the program change part may be read as well: true unless the host has locked the
// controller. The answer does not say whether the controller's own section was found.
bool CAudioPluginInternalsBase::ReadMIDIControllerPart(const Serialization::IReadDataStream& stream)
{
    // The value is taken before the metadata is read, because that read can overwrite the locked
    // item. The found item is owned here and is released on every return path.
    std::unique_ptr<DataModel::ICaptureParam> locked(DataModel::Objects::FindLockedItem(m_midiControllerInfo.GetFactory()));
    const double wasLocked = locked != nullptr ? locked->GetValue() : 0.0;
    if (!DataModel::Objects::ReadObjectMetadata(stream, kMIDIController, &m_midiControllerInfo,
                                                &DataModel::CDataModelPersistencyPolicy::GetInstance()))
        return !IsHostControllerLocked(stream.GetContext());
    // Under a host lock the metadata is read, but the locked item gets its earlier value back and
    // none of the controller settings below are touched.
    if (IsHostControllerLocked(stream.GetContext())) {
        if (locked != nullptr)
            locked->SetValue(wasLocked);
        return false;
    }
    IAudioPluginDefaultSettings& global = m_settings.GetDefaultSettings();
    // A missing flag keeps the current choice, for complete and incremental streams alike. This
    // differs from ReadSwitch, which answers false for a complete stream.
    bool inputDefault = m_useGlobalInputCC.load();
    (void)stream.ReadBool(kMIDIInputDefault, inputDefault);
    m_useGlobalInputCC.store(inputDefault);
    // Following the global settings means copying them into the controller now, so input settings
    // that the document may also hold are not read.
    if (inputDefault) {
        global.GetInputCCSettings(m_midiController.GetInputCCSettings());
    } else {
        Serialization::TVectorDeSerializer inputs(m_midiController.GetInputSettingsCollection().GetVector(), kSettingItem);
        (void)stream.ReadObject(kMIDIInputSettings, inputs);
        m_midiController.SetParamsMIDIOutputEnabled(
            ReadSwitch(stream, kMIDIOutForInputs, m_midiController.IsParamsMIDIOutputEnabled()));
    }
    bool outputDefault = m_useGlobalOutputCC.load();
    (void)stream.ReadBool(kMIDIOutputDefault, outputDefault);
    m_useGlobalOutputCC.store(outputDefault);
    if (outputDefault) {
        global.GetOutputCCSettings(m_midiController.GetOutputCCSettings());
    } else {
        Serialization::TVectorDeSerializer outputs(m_midiController.GetOutputSettingsCollection().GetVector(), kSettingItem);
        (void)stream.ReadObject(kMIDIOutputSettings, outputs);
    }
    return true;
}

// A preset carries none of these settings, so loading one leaves the channel, the triggers and the
// three switches unchanged.
void CAudioPluginInternalsBase::ReadProgramChangePart(const Serialization::IReadDataStream& stream)
{
    if (IsPresetContext(stream.GetContext()))
        return;
    const bool partial = stream.IsIncremental();
    int32_t channel = m_programChangeChannel.load();
    // A complete stream without a channel takes the one from the default settings, except for the
    // plug-in named "SelfBuiltin", which keeps its current one. An incremental stream keeps it in
    // every case.
    if (!stream.ReadInt(kProgramChangeChannel, channel) && !partial && m_name != "SelfBuiltin")
        channel = m_settings.GetDefaultSettings().GetProgramChangeChannel();
    // Values outside -1 to 16 are dropped without an error: 16 is set, while 17 leaves the channel
    // as it was.
    if (channel >= -1 && channel <= 16)
        SetProgramChangeChannel(channel);
    const std::pair<const char*, IMIDIActionTriggerSetting*> triggers[] = {
        {kNextPresetTrigger, &m_midiController.GetNextPresetTrigger()},
        {kPrevPresetTrigger, &m_midiController.GetPreviousPresetTrigger()},
        {kNextBankTrigger, &m_midiController.GetNextBankTrigger()},
        {kPrevBankTrigger, &m_midiController.GetPreviousBankTrigger()},
    };
    for (const auto& [name, trigger] : triggers) {
        // Assigning a newly built setting puts a missing trigger back to its default state, so
        // that a complete document leaves nothing behind from the state before it.
        if (!stream.ReadObject(name, Reader(*trigger)) && !partial)
            dynamic_cast<CMIDIActionTriggerSetting&>(*trigger) = CMIDIActionTriggerSetting();
    }
    m_presets.CycleInBank().store(ReadSwitch(stream, kCycleInBank, m_presets.CycleInBank().load()));
    m_midiController.SetProgramChangeOutputEnabled(
        ReadSwitch(stream, kMIDIOutForProgramChange, m_midiController.IsProgramChangeOutputEnabled()));
    m_midiController.SetBankSelectOutputEnabled(
        ReadSwitch(stream, kMIDIOutForBankSelect, m_midiController.IsBankSelectOutputEnabled()));
}

void CAudioPluginInternalsBase::ReadInputSections(const Serialization::IReadDataStream& stream, int32_t version)
{
    // The fallback passes on the stream's incremental mark and context, so a section reading from
    // it meets the same conditions as in the real stream.
    const Serialization::CEmptyDataObject fallback(stream.IsIncremental(), stream.GetContext());
    if (CParams* params = m_boundParams.load(); params != nullptr && params->GetCount() > 0) {
        CInputParamsSerializer section(*params);
        ReadSection(stream, fallback, kInputParams, section);
    }
    // Complete documents up to version 2, including those whose version is missing and so reads as
    // 0, supply only the bound parameters, which are read above. The other inputs go to their
    // defaults instead of keeping values from the previous state. An incremental stream of the
    // same version goes on and changes just what it holds.
    if (version <= 2 && !stream.IsIncremental()) {
        ResetInputObjectsToDefaults();
        return;
    }
    if (m_privateInputs.GetCount() > 0) {
        CInputParamsSerializer section(m_privateInputs);
        ReadSection(stream, fallback, kPrivateInputParams, section);
    }
    if (m_inputStrings.GetCount() > 0) {
        CInputStringsDeSerializer section(m_inputStrings);
        ReadSection(stream, fallback, kInputStrings, section);
    }
    if (m_inputCurves.GetCount() > 0) {
        TInputObjectsDeSerializer<CCurveInputFactories, Math::IFunction> section(m_inputCurves);
        ReadSection(stream, fallback, kInputCurves, section);
    }
    if (m_inputSurfaces.GetCount() > 0) {
        TInputObjectsDeSerializer<CSurfaceInputFactories, Math::IBinaryFunction> section(m_inputSurfaces);
        ReadSection(stream, fallback, kInputSurfaces, section);
    }
    if (m_inputCustomProperties.GetCount() > 0) {
        // Both the init info and the callback are locals declared before the section, so they
        // outlive the reading that uses them.
        const DSP::CAudioInitInfo init = MakeAudioInitInfo();
        CCustomPropertyValuePostCreateCallback callback = MakePostCreateCallback(init);
        TInputObjectsDeSerializer<CCustomPropertyInputFactories, DataModel::Objects::IDynamicPropertyValue> section(
            m_inputCustomProperties, &callback);
        ReadSection(stream, fallback, kInputCustomProperties, section);
    }
}

// The result is true only when the core's state object went through a read, which decides whether
// DeSerialize runs the host update. A complete version 3 document marks the state as pending and
// still answers false; an incremental one of version 3 goes on to the read.
bool CAudioPluginInternalsBase::ReadDSPState(const Serialization::IReadDataStream& stream, int32_t version)
{
    if (!m_hasPersistentState || m_dsp == nullptr)
        return false;
    std::lock_guard<System::CCriticalSection> lock(m_dspStateLock);
    if (version <= 3 && !stream.IsIncremental()) {
        // The document predates the DSP core's state, which stays as it is; the core still takes
        // it in the next block, so that it knows the values it receives next are a document's
        // (a document's wish is not the user's choice).
        m_loadedStatePending.store(true);
        return false;
    }
    Serialization::ISerializable* state = m_dsp->GetPersistentState();
    if (state == nullptr)
        return false;
    const Serialization::CEmptyDataObject fallback(stream.IsIncremental(), stream.GetContext());
    ReadSection(stream, fallback, kInternalDSPState, *state);
    // Set while the DSP state lock is still held. TryRefreshDSPState tests the flag under the same
    // lock, so it cannot replace the values just read with the core's older ones.
    m_loadedStatePending.store(true);
    return true;
}

void CAudioPluginInternalsBase::ReadTrailingSections(const Serialization::IReadDataStream& stream)
{
    // The section gives back metadata of the output parameters, and the collection itself is
    // reached through a const pointer.
    if (const COutputParams* outputs = m_boundOutputs; outputs != nullptr && outputs->GetCount() > 0) {
        const Serialization::CEmptyDataObject fallback(stream.IsIncremental(), stream.GetContext());
        COutputParamsMetadataSerializer section(*outputs);
        ReadSection(stream, fallback, kOutputParams, section);
    }
    (void)m_model.DeSerialize(stream);
    if (m_gui != nullptr) {
        const Serialization::CEmptyDataObject fallback(stream.IsIncremental(), stream.GetContext());
        CPluginGUIStateSection section(*m_gui);
        ReadSection(stream, fallback, kGUI, section);
    }
}

// The stored channel is what Serialize writes, and the MIDI control gets its own copy when there
// is one. Changing the member directly would leave the two apart.
void CAudioPluginInternalsBase::SetProgramChangeChannel(int channel)
{
    m_programChangeChannel.store(channel);
    if (m_midiControl != nullptr)
        m_midiControl->SetProgramChangeChannel(channel);
}

void CAudioPluginInternalsBase::SetSelectedIOConfig(int index)
{
    // The exchange stores the index and yields the previous one in a single step, so the event
    // fires only on a real change: going from 2 to 2 notifies nobody.
    if (m_selectedIOConfig.exchange(index) != index)
        m_selectedIOConfigEvent.Notify();
}

} // namespace Vesk::Audio::Plugin
