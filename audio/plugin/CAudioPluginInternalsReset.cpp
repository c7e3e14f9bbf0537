// Putting the inputs of the plug-in internals back to their defaults, and the DSP core's savable
// state.
#include <memory>
#include <mutex>

#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "audio/plugin/InitCustomPropertyValue.h"
#include "audio/plugin/MetadataItems.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/TCaptureObjectKind.h"

namespace Vesk::Audio::Plugin {

namespace {

template <class Factories>
void ResetAll(Factories& factories)
{
    for (int i = 0; i < factories.GetCount(); ++i) {
        auto& factory = factories.GetFactory(i);
        factory.SetValue(
            DataModel::TCaptureObjectKind<std::remove_cvref_t<decltype(factory.GetInfo())>>::Default(factory.GetInfo()));
    }
}

} // namespace

void CAudioPluginInternalsBase::ResetToDefaults()
{
    if (CParams* params = m_boundParams.load()) {
        for (int i = 0; i < params->GetCount(); ++i)
            params->GetAt(i).SetValue(params->GetAt(i).GetInfo().GetDefault());
    }
    ResetInputObjectsToDefaults();
}

void CAudioPluginInternalsBase::ResetInputObjectsToDefaults()
{
    for (int i = 0; i < m_privateInputs.GetCount(); ++i) {
        auto& param = m_privateInputs.GetVector()[i];
        param.SetValue(param.GetInfo().GetDefault());
    }
    ResetAll(m_inputStrings);
    ResetAll(m_inputCurves);
    ResetAll(m_inputSurfaces);
    ResetCustomPropertiesToDefaults();
}

void CAudioPluginInternalsBase::ResetCustomPropertiesToDefaults()
{
    for (int i = 0; i < m_inputCustomProperties.GetCount(); ++i) {
        auto& factory = m_inputCustomProperties.GetFactory(i);
        // A property that holds the plug-in itself keeps it.
        if (IsNumberItemSet(factory.GetInfo(), "self_plugin"))
            continue;
        std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> value(factory.GetInfo().GetDefault().Clone());
        if (value == nullptr)
            continue;
        const DSP::CAudioInitInfo init = MakeAudioInitInfo();
        InitCustomPropertyValueWithModel(*value, &factory.GetInfo(), &m_model, &init);
        factory.SetValue(*value);
    }
}

void CAudioPluginInternalsBase::TryRefreshDSPState() noexcept
{
    if (!m_hasPersistentState || m_dsp == nullptr)
        return;
    // Read before the refresh: a change the refresh may miss moves the count past it.
    const uint32_t revision = m_stateRevisions != nullptr ? m_stateRevisions->GetPersistentStateRevision() : 0;
    if (m_refreshedRevisionKnown && revision == m_refreshedRevision)
        return;
    if (!m_dspStateLock.TryLock())
        return;
    // A state read that has not reached the DSP core yet is not overwritten.
    if (!m_loadedStatePending.load()) {
        m_dsp->UpdatePersistentState();
        m_refreshedRevision = revision;
        m_refreshedRevisionKnown = m_stateRevisions != nullptr;
    }
    m_dspStateLock.Unlock();
}

} // namespace Vesk::Audio::Plugin
