/*
 * Connects audio file reading and writing to the property system, through registrations by class
 * id and through factories found by name. A named factory answers to one loader name and picks the
 * loader class by its resample flag; the name itself is not passed on to the loader.
 */
#include "product/mixer/AudioFileLoaders.h"

#include <cstring>

#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "product/mixer/AudioFiles.h"
#include "product/mixer/CAudioData.h"
#include "product/mixer/CAudioDataPropertyValue.h"
#include "product/mixer/CAudioFilePropertyLoaderNoResample.h"
#include "product/mixer/CAudioFilePropertySaver.h"

namespace Vesk::Audio {

using DataModel::Objects::IDynamicPropertyValue;
using DataModel::Objects::IDynamicPropertyValueLoader;
using DataModel::Objects::IDynamicPropertyValueSaver;

bool CAudioFilePropertyLoader::Registered =
    Runtime::RegisterClass(ClassId, IDynamicPropertyValueLoader::InterfaceId,
                           &Runtime::TObjectFactory<CAudioFilePropertyLoader, IDynamicPropertyValueLoader>::GetInstance());
bool CAudioFilePropertyLoaderNoResample::Registered = Runtime::RegisterClass(
    ClassId, IDynamicPropertyValueLoader::InterfaceId,
    &Runtime::TObjectFactory<CAudioFilePropertyLoaderNoResample, IDynamicPropertyValueLoader>::GetInstance());
bool CAudioFilePropertySaver::Registered =
    Runtime::RegisterClass(ClassId, IDynamicPropertyValueSaver::InterfaceId,
                           &Runtime::TObjectFactory<CAudioFilePropertySaver, IDynamicPropertyValueSaver>::GetInstance());

IDynamicPropertyValue* CAudioFilePropertyLoader::Load(const char* path)
{
    CAudioData* data = LoadAudioFile(path, nullptr, 1, 0.0);
    return data != nullptr ? new CAudioDataPropertyValue(data, m_autoResample) : nullptr;
}

bool CAudioFilePropertySaver::Save(const IDynamicPropertyValue& value, const char* path)
{
    // A value that offers no audio data interface gives null here, and Save answers false without
    // writing.
    const auto* data = static_cast<const DSP::IAudioData*>(value.QueryInterfaceConst(DSP::IAudioData::InterfaceId));
    return data != nullptr && SaveAudioFile(path, *data);
}

// Only the pointer to the name is kept, here and in clones, so the text must outlive them all.
CAudioFileLoaderFactory::CAudioFileLoaderFactory(const char* name, bool resample) : m_name(name), m_resample(resample) {}

void* CAudioFileLoaderFactory::CreateNamedObject(const char* name, const char* interfaceId, void*) const
{
    if (name == nullptr || interfaceId == nullptr || std::strcmp(name, m_name) != 0 ||
        std::strcmp(interfaceId, IDynamicPropertyValueLoader::InterfaceId) != 0)
        return nullptr;
    // Held as the interface pointer before it turns into void*, because DestroyNamedObject casts
    // the void* back to exactly this type.
    IDynamicPropertyValueLoader* loader = m_resample ? new CAudioFilePropertyLoader() : new CAudioFilePropertyLoaderNoResample();
    return loader;
}

bool CAudioFileLoaderFactory::DestroyNamedObject(void* object, const char* interfaceId) const
{
    // False means the object was not touched and still belongs to the caller. With the right
    // interface a null object is accepted, as deleting null does nothing.
    if (interfaceId == nullptr || std::strcmp(interfaceId, IDynamicPropertyValueLoader::InterfaceId) != 0)
        return false;
    delete static_cast<IDynamicPropertyValueLoader*>(object);
    return true;
}

void RegisterAudioFileLoaders(DataModel::Objects::CMTSharedMetadata& metadata, bool resample)
{
    // The names are string literals, so the pointers kept by the factories stay valid for the
    // whole run.
    for (const char* name : {"wav_file_loader", "flac_file_loader", "mp3_file_loader", "aiff_file_loader", "aif_file_loader"})
        metadata.AddObjectsFactory(CAudioFileLoaderFactory(name, resample));
}

} // namespace Vesk::Audio
