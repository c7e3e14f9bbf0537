/*
 * Asks a value through GetMember for each interface it may offer and calls the ones it answers
 * with, so a value without an interface passes that step untouched. Metadata comes first, then the
 * named objects, the sample rate and finally the whole init record.
 */
#include "audio/plugin/InitCustomPropertyValue.h"

#include "audio/dsp/core/ISampleRate.h"
#include "audio/plugin/IAudioInit.h"
#include "audio/plugin/IMetadataConnect.h"
#include "audio/plugin/IPreferencesConnect.h"
#include "audio/plugin/model/CAudioPluginModel.h"

namespace Vesk::Audio::Plugin {

void InitCustomPropertyValue(DataModel::Objects::IDynamicPropertyValue& value,
                             const DataModel::Objects::IConstCustomPropertyInfo* info,
                             const Runtime::INamedObjectsFactory* namedObjects, const DSP::CAudioInitInfo* init)
{
    const Runtime::INamedObjectsFactory* metadata = info != nullptr ? info->GetFactory() : nullptr;
    if (metadata != nullptr) {
        if (auto* connect = static_cast<IMetadataConnect*>(value.GetMember(IMetadataConnect::InterfaceId)))
            connect->ConnectMetadata(*metadata);
    }
    if (namedObjects != nullptr) {
        if (auto* connect = static_cast<IPreferencesConnect*>(value.GetMember(IPreferencesConnect::InterfaceId)))
            connect->ConnectPreferences(*namedObjects);
    }
    // A rate of 0 or below skips this step only; the record still reaches Init below.
    if (init != nullptr && init->sampleRate > 0.0) {
        // Values that present themselves at a sample rate (audio data) follow the plug-in's.
        auto* rated = static_cast<DSP::ISampleRate*>(value.GetMember(DSP::ISampleRate::InterfaceId));
        // A value already at the rate, say 48000 against 48000, gets no SetSampleRate call.
        if (rated != nullptr && rated->GetSampleRate() != init->sampleRate)
            rated->SetSampleRate(init->sampleRate);
    }
    // Runs last, so Init finds the metadata, preferences and rate already handed over.
    if (init != nullptr) {
        if (auto* audioInit = static_cast<DSP::IAudioInit*>(value.GetMember(DSP::IAudioInit::InterfaceId)))
            audioInit->Init(*init);
    }
}

void InitCustomPropertyValueWithModel(DataModel::Objects::IDynamicPropertyValue& value,
                                      const DataModel::Objects::IConstCustomPropertyInfo* info, const CAudioPluginModel* model,
                                      const DSP::CAudioInitInfo* init)
{
    // Without a model only the preferences step drops out.
    InitCustomPropertyValue(value, info, model != nullptr ? model->GetModelObjects() : nullptr, init);
}

} // namespace Vesk::Audio::Plugin
