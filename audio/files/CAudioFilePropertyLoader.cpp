/*
 * Turns a path into a property value in three steps: resolve the path, decode the file, wrap the
 * data. A failure in either of the first two gives null. It also registers the variant without
 * resampling, which inherits Load and differs in the flag it passes on.
 */
#include "audio/files/CAudioFilePropertyLoader.h"

#include "audio/files/AudioFilePaths.h"
#include "audio/files/AudioFiles.h"
#include "audio/files/CAudioData.h"
#include "audio/files/CAudioDataPropertyValue.h"
#include "audio/files/CAudioFilePropertyLoaderNoResample.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"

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
    if (!ResolveAudioFilePath(path, resolved))
        return nullptr;
    // The null type leaves the choice of decoder to the path's extension, and the wanted rate of 0
    // keeps the file's own rate.
    CAudioData* data = LoadAudioFile(resolved.GetString(), nullptr, 1, 0.0);
    // The new value takes ownership of the data.
    return data != nullptr ? new CAudioDataPropertyValue(data, m_autoResample) : nullptr;
}

} // namespace Vesk::Audio
