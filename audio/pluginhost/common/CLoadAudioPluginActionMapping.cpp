// The load-plug-in action's side of the parameter mapping: the mapping editor over the objects
// bound at Connect, kept in step with the plug-in, the mapping property and "alive".
#include <utility>

#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/IAudioProcessor.h"
#include "audio/pluginhost/common/CLoadAudioPluginAction.h"
#include "audio/pluginhost/common/CParamsMappingEditor.h"
#include "framework/gui/native/MessageBox.h"

namespace Vesk::Audio::PluginHost {

namespace {

constexpr const char* kMappingFailedTitle = "Parameter Mapping Failed";
constexpr const char* kMappingFailedBody = "Could not map parameter: all controls are already assigned.";
constexpr const char* kShortageTitle = "Not Enough Controls for All Parameters";
constexpr const char* kShortageBody = "All parameters could not be mapped: not enough controls available.";

} // namespace

void CLoadAudioPluginAction::CreateMappingEditor()
{
    if (m_bound.mapping == nullptr)
        return;
    SParamsMappingObjects objects;
    objects.mapping = m_bound.mapping;
    // The slot menu reads the controls too; the names and enabled parameters only the editor.
    objects.controls = m_mappingParams;
    objects.names = std::move(m_mappingNames);
    objects.enabled = std::move(m_mappingEnabled);
    objects.message = m_bound.message;
    objects.undo = m_undoCapture;
    objects.mappingIndex = m_mappingIndex;
    objects.invoker = m_invoker;
    m_mapping = std::make_unique<CParamsMappingEditor>(std::move(objects));
    m_remapPending = false;
    m_bound.mapping->GetValueChangedEventProvider().AddListenerRef(m_onMappingChanged);
    if (m_bound.alive != nullptr)
        m_bound.alive->GetValueChangedEventProvider().AddListenerRef(m_onAliveChanged);
}

void CLoadAudioPluginAction::DeleteMappingEditor()
{
    if (m_mapping == nullptr)
        return;
    m_bound.mapping->GetValueChangedEventProvider().RemoveListenerRef(m_onMappingChanged);
    if (m_bound.alive != nullptr)
        m_bound.alive->GetValueChangedEventProvider().RemoveListenerRef(m_onAliveChanged);
    m_mapping.reset();
    m_remapPending = false;
}

// The plug-in's processor parameters (none without a plug-in); learn mode ends with the change.
void CLoadAudioPluginAction::PassPluginToMapping()
{
    if (m_mapping == nullptr)
        return;
    std::vector<DataModel::ICaptureParam*> params;
    Plugin::IAudioPlugin* plugin = GetHeldPlugin();
    Plugin::IAudioProcessor* processor = plugin != nullptr ? plugin->GetProcessor() : nullptr;
    if (Plugin::IAudioProcessor::CParamsVector* vector = processor != nullptr ? processor->GetParams() : nullptr) {
        for (int i = 0; i < vector->GetCount(); ++i)
            params.push_back(&vector->GetAt(i));
    }
    m_mapping->SetPluginParams(std::move(params));
    RebuildMappingWhileAlive();
}

// While the slot is not alive its mapped parameters must not act: they are dropped and rebuilt
// when it is alive again.
void CLoadAudioPluginAction::RebuildMappingWhileAlive()
{
    if (IsAlive()) {
        m_remapPending = false;
        m_mapping->RebuildMappedParameters();
    } else {
        m_mapping->DropMappedParameters();
        m_remapPending = true;
    }
}

void CLoadAudioPluginAction::OnMappingChanged()
{
    if (m_mapping != nullptr)
        RebuildMappingWhileAlive();
}

void CLoadAudioPluginAction::OnAliveChanged()
{
    if (m_mapping == nullptr)
        return;
    if (!IsAlive()) {
        m_mapping->DropMappedParameters();
        m_remapPending = true;
    } else if (m_remapPending) {
        RebuildMappingWhileAlive();
    }
}

bool CLoadAudioPluginAction::ApplyParamMappingFromMenu(int32_t paramIndex)
{
    if (m_mapping == nullptr)
        return false;
    if (m_mapping->ApplyParamMapping(paramIndex))
        return true;
    if (m_bound.hostWidget != nullptr)
        GUI::ShowErrorMessage(nullptr, kMappingFailedBody, kMappingFailedTitle);
    return false;
}

bool CLoadAudioPluginAction::MapAllParamsFromMenu()
{
    if (m_mapping == nullptr)
        return false;
    if (m_mapping->MapAllParams())
        return true;
    if (m_bound.message == nullptr)
        GUI::ShowWarningMessage(nullptr, kShortageBody, kShortageTitle);
    return false;
}

void CLoadAudioPluginAction::ToggleLearnMode()
{
    if (m_mapping != nullptr)
        m_mapping->ToggleLearnMode();
}

} // namespace Vesk::Audio::PluginHost
