#pragma once

#include "audio/dsp/core/CAudioInitInfo.h"
#include "framework/core/runtime/INamedObjectsFactory.h"
#include "framework/datamodel/objects/IConstCustomPropertyInfo.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"

namespace Vesk::Audio::Plugin {

// Hands a new custom property value what it asks for: the metadata of its property's information
// record (when given and present), the named objects (when given), the sample rate of the audio
// init record (when given and known, to values that present themselves at a rate) and the record
// itself (when given). Main thread, or the thread of the state change that created the value.
void InitCustomPropertyValue(DataModel::Objects::IDynamicPropertyValue& value,
                             const DataModel::Objects::IConstCustomPropertyInfo* info,
                             const Runtime::INamedObjectsFactory* namedObjects, const DSP::CAudioInitInfo* init);

class CAudioPluginModel;

// The same with the plug-in model's own objects as the named objects (none without a model or
// when the model offers none).
void InitCustomPropertyValueWithModel(DataModel::Objects::IDynamicPropertyValue& value,
                                      const DataModel::Objects::IConstCustomPropertyInfo* info, const CAudioPluginModel* model,
                                      const DSP::CAudioInitInfo* init);

} // namespace Vesk::Audio::Plugin
