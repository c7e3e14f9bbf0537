/*
 * Registers the saver under its class id during static initialisation, and hands the audio data
 * interface that a value exposes to SaveAudioFile.
 */
#include "audio/files/CAudioFilePropertySaver.h"

#include "audio/dsp/core/IAudioData.h"
#include "audio/files/AudioFiles.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"

namespace Vesk::Audio {

using DataModel::Objects::IDynamicPropertyValue;
using DataModel::Objects::IDynamicPropertyValueSaver;

bool CAudioFilePropertySaver::Registered =
    Runtime::RegisterClass(ClassId, IDynamicPropertyValueSaver::InterfaceId,
                           &Runtime::TObjectFactory<CAudioFilePropertySaver, IDynamicPropertyValueSaver>::GetInstance());

bool CAudioFilePropertySaver::Save(const IDynamicPropertyValue& value, const char* path)
{
    // SaveAudioFile takes the data by reference, so the null test must come first; a value without
    // the interface then fails before any file is touched.
    const auto* data = static_cast<const DSP::IAudioData*>(value.QueryInterfaceConst(DSP::IAudioData::InterfaceId));
    return data != nullptr && SaveAudioFile(path, *data);
}

} // namespace Vesk::Audio
