// Writing the plug-in's state document.
#include <memory>
#include <mutex>

#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "audio/plugin/state/ApplicativeContexts.h"
#include "audio/plugin/state/CInputParamsSerializer.h"
#include "audio/plugin/state/CInputStringsSerializer.h"
#include "audio/plugin/state/CPluginGUIStateSection.h"
#include "audio/plugin/state/StateDocumentKeys.h"
#include "audio/plugin/state/TInputObjectsSerializer.h"
#include "framework/core/serialization/TVectorSerializer.h"
#include "framework/core/system/Paths.h"
#include "framework/datamodel/CDataModelPersistencyPolicy.h"
#include "framework/datamodel/objects/ObjectPersistence.h"

namespace Vesk::Audio::Plugin {

using namespace StateKeys;

namespace {

// The controller's triggers are its own concrete settings.
const Serialization::ISerialize& Writer(const IMIDIActionTriggerSetting& trigger)
{
    // A cast to a reference throws std::bad_cast when the trigger is of another class, so any
    // class of trigger put into the controller has to be or derive from CMIDIActionTriggerSetting
    // before its state can be written.
    return dynamic_cast<const CMIDIActionTriggerSetting&>(trigger);
}

} // namespace

// The call stands on the left of each &&, so a section is written even when an earlier one failed,
// and the result is false if any of them failed. Turning an operand round, as in ok &&
// stream.WriteInt(...), would skip everything after the first failure.
bool CAudioPluginInternalsBase::Serialize(Serialization::IWriteDataStream& stream) const
{
    const Containers::IConstNamedAttributes* context = stream.GetContext();
    const bool preset = IsPresetContext(context);
    bool ok = stream.WriteInt(kVersion, kStateVersion);
    // ReadSelectedIOConfig passes over the key in the same two contexts, so the conditions here
    // and there have to change together.
    if (m_features.ioConfigurationSelection && !preset && !IsInitContext(context))
        ok = stream.WriteInt(kSelectedIOConfig, m_selectedIOConfig.load()) && ok;
    if (!preset)
        ok = m_presets.WriteIdentity(stream) && ok;
    ok = WriteMIDIControllerPart(stream) && ok;
    if (!preset)
        ok = WriteProgramChangePart(stream) && ok;
    ok = WriteInputSections(stream) && ok;
    return WriteTrailingSections(stream) && ok;
}

bool CAudioPluginInternalsBase::WriteMIDIControllerPart(Serialization::IWriteDataStream& stream) const
{
    // A false here ends the part but does not count as a failed write: none of the keys below
    // appear, and Serialize goes on with the sections that follow.
    if (!DataModel::Objects::WriteObjectMetadata(stream, kMIDIController, &m_midiControllerInfo,
                                                 &DataModel::CDataModelPersistencyPolicy::GetInstance(), nullptr))
        return true;
    const bool inputDefault = m_useGlobalInputCC.load();
    bool ok = stream.WriteBool(kMIDIInputDefault, inputDefault);
    const CMIDIController& controller = m_midiController;
    // The plug-in's own settings are stored only while it does not follow the global ones. In the
    // other case the flag alone is enough, because reading it as true copies the settings from the
    // global defaults.
    if (!inputDefault) {
        const Serialization::TVectorSerializer inputs(controller.GetInputSettingsCollection().GetVector(), kSettingItem);
        ok = stream.WriteObject(kMIDIInputSettings, inputs) && ok;
        ok = stream.WriteBool(kMIDIOutForInputs, m_midiController.IsParamsMIDIOutputEnabled()) && ok;
    }
    const bool outputDefault = m_useGlobalOutputCC.load();
    ok = stream.WriteBool(kMIDIOutputDefault, outputDefault) && ok;
    if (!outputDefault) {
        const Serialization::TVectorSerializer outputs(controller.GetOutputSettingsCollection().GetVector(), kSettingItem);
        ok = stream.WriteObject(kMIDIOutputSettings, outputs) && ok;
    }
    return ok;
}

bool CAudioPluginInternalsBase::WriteProgramChangePart(Serialization::IWriteDataStream& stream) const
{
    bool ok = stream.WriteInt(kProgramChangeChannel, m_programChangeChannel.load());
    ok = stream.WriteObject(kNextPresetTrigger, Writer(m_midiController.GetNextPresetTrigger())) && ok;
    ok = stream.WriteObject(kPrevPresetTrigger, Writer(m_midiController.GetPreviousPresetTrigger())) && ok;
    ok = stream.WriteObject(kNextBankTrigger, Writer(m_midiController.GetNextBankTrigger())) && ok;
    ok = stream.WriteObject(kPrevBankTrigger, Writer(m_midiController.GetPreviousBankTrigger())) && ok;
    ok = stream.WriteBool(kCycleInBank, m_presets.CycleInBank().load()) && ok;
    ok = stream.WriteBool(kMIDIOutForProgramChange, m_midiController.IsProgramChangeOutputEnabled()) && ok;
    return stream.WriteBool(kMIDIOutForBankSelect, m_midiController.IsBankSelectOutputEnabled()) && ok;
}

bool CAudioPluginInternalsBase::WriteInputSections(Serialization::IWriteDataStream& stream) const
{
    bool ok = true;
    // The pointer is atomic and is loaded once, so the test and the serializer work on the same
    // collection even if another one is bound meanwhile. An empty collection leaves no section,
    // and ReadInputSections applies the same count test.
    if (const CParams* params = m_boundParams.load(); params != nullptr && params->GetCount() > 0)
        ok = stream.WriteObject(kInputParams, CInputParamsSerializer(*params)) && ok;
    if (m_privateInputs.GetCount() > 0)
        ok = stream.WriteObject(kPrivateInputParams, CInputParamsSerializer(m_privateInputs)) && ok;
    if (m_inputStrings.GetCount() > 0)
        ok = stream.WriteObject(kInputStrings, CInputStringsSerializer(m_inputStrings)) && ok;
    if (m_inputCurves.GetCount() > 0)
        ok = stream.WriteObject(kInputCurves, TInputObjectsSerializer(m_inputCurves)) && ok;
    if (m_inputSurfaces.GetCount() > 0)
        ok = stream.WriteObject(kInputSurfaces, TInputObjectsSerializer(m_inputSurfaces)) && ok;
    if (m_inputCustomProperties.GetCount() > 0)
        ok = stream.WriteObject(kInputCustomProperties, TInputObjectsSerializer(m_inputCustomProperties)) && ok;
    return ok;
}

bool CAudioPluginInternalsBase::WriteTrailingSections(Serialization::IWriteDataStream& stream) const
{
    bool ok = true;
    if (m_hasPersistentState && m_dsp != nullptr) {
        // TryRefreshDSPState updates the persistent state under this lock, so holding it from
        // GetPersistentState to the end of the write keeps the state from changing halfway
        // through. A core that answers null gets no section.
        std::lock_guard<System::CCriticalSection> lock(m_dspStateLock);
        if (const Serialization::ISerializable* state = m_dsp->GetPersistentState())
            ok = stream.WriteObject(kInternalDSPState, *state) && ok;
    }
    const COutputParams* outputs = m_boundOutputs;
    if (outputs != nullptr && outputs->GetCount() > 0)
        ok = stream.WriteObject(kOutputParams, COutputParamsMetadataSerializer(*outputs)) && ok;
    // The model is handed the stream itself and not an object under a key, so whatever it writes
    // lands beside the keys of this document and must not clash with them.
    ok = m_model.Serialize(stream) && ok;
    if (m_gui != nullptr)
        ok = stream.WriteObject(kGUI, CPluginGUIStateSection(*m_gui)) && ok;
    return ok;
}

} // namespace Vesk::Audio::Plugin
