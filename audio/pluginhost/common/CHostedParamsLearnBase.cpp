/*
 * Keeps one learner per watched parameter while the mode is on. Connect looks up the model
 * objects, Execute flips the mode, and StartLearning and StopLearning attach and retire the
 * learners together with a reference on the plug-in. m_learning is the wish and m_holder the
 * actual attachment: the mode can be on with nothing attached, and a later slot change tries
 * again. Disconnect ends the mode.
 */
#include "audio/pluginhost/common/CHostedParamsLearnBase.h"

#include "audio/plugin/MetadataItems.h"
#include "audio/pluginhost/common/CLoadAudioPluginAction.h"
#include "audio/pluginhost/common/HostedParameters.h"
#include "audio/pluginhost/common/IAudioPluginPropertyValue.h"
#include "audio/pluginhost/common/RetireListener.h"
#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/core/containers/NamedAttributeReaders.h"

namespace Vesk::Audio::PluginHost {

CHostedParamsLearnBase::CParamLearner::CParamLearner(CHostedParamsLearnBase& action, DataModel::ICaptureParam* parameter,
                                                     System::IThreadInvoker* invoker, int32_t index)
    : CParameterListener(parameter, invoker), m_action(action), m_index(index)
{
}

void CHostedParamsLearnBase::CParamLearner::Touch()
{
    // An inactive learner may outlive its action: it only waits for its deletion.
    if (IsActive())
        m_action.OnParameterTouched(m_index);
}

CHostedParamsLearnBase::CHostedParamsLearnBase(const Containers::IConstNamedAttributes& attributes)
    : m_propertyId(AppEngine::ActionAttributes::ReadText(attributes, "plugin_property_id")),
      m_mappingIndex(Containers::GetAttributeInt(attributes, "plugin_param_mapping_index", -1)),
      m_statusId(AppEngine::ActionAttributes::ReadText(attributes, "learning_status_param_id"))
{
}

// Cannot call Disconnect: by now the derived part is gone and DisconnectOwnObjects would be a pure
// virtual call.
CHostedParamsLearnBase::~CHostedParamsLearnBase()
{
    // The derived action disconnected its own objects already.
    DisconnectCommon();
}

bool CHostedParamsLearnBase::Connect(AppEngine::IAppModelConnect& model)
{
    Disconnect();
    m_invoker = model.GetThreadInvoker();
    (void)ConnectId(model, m_propertyId, "object", m_slot);
    if (m_slot != nullptr)
        m_slot->GetValueChangedEventProvider().AddListenerRef(m_onSlotChanged);
    if (m_mappingIndex == -1)
        m_mappingIndex = CLoadAudioPluginAction::IndexFromPropertyId(m_propertyId);
    (void)ConnectId(model, "gui.BeginCapture", "object", m_begin);
    (void)ConnectId(model, "gui.EndCapture", "object", m_end);
    // Called outside the final && chain so that the action's own objects are connected even when a
    // shared one is missing.
    const bool own = ConnectOwnObjects(model);
    (void)ConnectId(model, m_statusId, "object", m_status);
    return m_slot != nullptr && m_begin != nullptr && m_end != nullptr && own;
}

void CHostedParamsLearnBase::Disconnect()
{
    DisconnectOwnObjects();
    DisconnectCommon();
}

void CHostedParamsLearnBase::DisconnectCommon()
{
    if (m_slot != nullptr)
        m_slot->GetValueChangedEventProvider().RemoveListenerRef(m_onSlotChanged);
    m_slot = nullptr;
    m_begin = nullptr;
    m_end = nullptr;
    m_status = nullptr;
    m_learning = false;
    // StopLearning retires the learners through m_invoker, so the invoker is cleared last.
    StopLearning();
    m_invoker = nullptr;
}

void CHostedParamsLearnBase::Execute()
{
    if (m_slot == nullptr)
        return;
    m_learning = !m_learning;
    // The status takes its range's end values, for example 1 while on and 0 while off for a range
    // of 0 to 1.
    if (m_status != nullptr)
        AppEngine::ActionAttributes::SetInOneEdit(*m_status,
                                                  m_learning ? m_status->GetInfo().GetMax() : m_status->GetInfo().GetMin());
    if (m_learning)
        StartLearning();
    else
        StopLearning();
}

void CHostedParamsLearnBase::StartLearning()
{
    if (m_holder != nullptr || m_slot == nullptr || m_mappingIndex == -1)
        return;
    const IAudioPluginPropertyValue* value = HostedValueOf(*m_slot);
    // The reference taken below keeps the plug-in held while learners are attached to its
    // parameters. It is kept even when there are no parameters to watch; StopLearning gives it
    // back.
    m_holder = value != nullptr ? value->GetPlugin() : nullptr;
    if (m_holder == nullptr)
        return;
    (void)m_holder->AddRef();
    HostedParams* params = HostedParamsOf(m_holder);
    if (params == nullptr)
        return;
    // A plug-in hosted in its own slot does not learn its macro controls, which drive the
    // parameters it would learn.
    const bool ownPlugin = Plugin::IsNumberItemSet(m_slot->GetObjectInfo(), "self_plugin");
    m_learners.clear();
    // One entry per parameter, with null for a skipped one, so entry i belongs to parameter i: 5
    // parameters with one macro skipped give 5 entries and 4 learners.
    m_learners.resize(static_cast<size_t>(params->GetCount()));
    for (int i = 0; i < params->GetCount(); ++i) {
        DataModel::ICaptureParam& param = params->GetAt(i);
        if (ownPlugin && Plugin::IsNumberItemSet(param.GetObjectInfo(), "is_macro"))
            continue;
        m_learners[static_cast<size_t>(i)] = std::make_unique<CParamLearner>(*this, &param, m_invoker, i);
    }
}

void CHostedParamsLearnBase::StopLearning()
{
    for (std::unique_ptr<CParamLearner>& learner : m_learners) {
        if (learner == nullptr)
            continue;
        // Order matters: detaching comes first, deactivating makes a touch already queued do
        // nothing, and only then does the learner go to be deleted. This may run inside a
        // learner's own touch.
        learner->Detach();
        learner->SetActive(false);
        RetireListener(std::move(learner), m_invoker);
    }
    m_learners.clear();
    // Released after the loop, since the learners were attached to this plug-in's parameters until
    // then.
    if (m_holder != nullptr) {
        (void)m_holder->Release();
        m_holder = nullptr;
    }
}

void CHostedParamsLearnBase::OnSlotChanged()
{
    if (m_slot == nullptr)
        return;
    StopLearning();
    if (m_learning)
        StartLearning();
}

size_t CHostedParamsLearnBase::CountLearners() const
{
    size_t count = 0;
    for (const std::unique_ptr<CParamLearner>& learner : m_learners)
        count += learner != nullptr ? 1 : 0;
    return count;
}

void CHostedParamsLearnBase::BeginGuiCapture() const
{
    if (m_begin != nullptr)
        m_begin->Execute();
}

void CHostedParamsLearnBase::EndGuiCapture() const
{
    if (m_end != nullptr)
        m_end->Execute();
}

} // namespace Vesk::Audio::PluginHost
