/*
 * Turns a path from a preset or state into an audio property value: the path is resolved first,
 * the file it names is read, and the data is wrapped with the loader's resampling choice.
 */
#include "product/mixer/CAudioFilePropertyLoader.h"

#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"
#include "product/mixer/AudioFilePaths.h"
#include "product/mixer/AudioFiles.h"
#include "product/mixer/CAudioData.h"
#include "product/mixer/CAudioDataPropertyValue.h"
#include "product/mixer/CAudioFilePropertyLoaderNoResample.h"

namespace Vesk::Audio {

using DataModel::Objects::IDynamicPropertyValue;
using DataModel::Objects::IDynamicPropertyValueLoader;

bool CAudioFilePropertyLoader::Registered =
    Runtime::RegisterClass(ClassId, IDynamicPropertyValueLoader::InterfaceId,
                           &Runtime::TObjectFactory<CAudioFilePropertyLoader, IDynamicPropertyValueLoader>::GetInstance());
bool CAudioFilePropertyLoaderNoResample::Registered = Runtime::RegisterClass(
    ClassId, IDynamicPropertyValueLoader::InterfaceId,
    &Runtime::TObjectFactory<CAudioFilePropertyLoaderNoResample, IDynamicPropertyValueLoader>::GetInstance());

IDynamicPropertyValue* CAudioFilePropertyLoader::Load(const char* path)
{
    // Preset and state paths are outside input: confined to audio files, relative ones to the
    // documents folder.
    Core::CCharString resolved;
    // A path that does not resolve ends here with null, before LoadAudioFile is called. From here
    // on only the resolved path is used, not the caller's text.
    if (!ResolveAudioFilePath(path, resolved))
        return nullptr;
    CAudioData* data = LoadAudioFile(resolved.GetString(), nullptr, 1, 0.0);
    // Null also stands for a file that gave no data, so callers cannot tell the two failures
    // apart.
    return data != nullptr ? new CAudioDataPropertyValue(data, m_autoResample) : nullptr;
}

} // namespace Vesk::Audio
