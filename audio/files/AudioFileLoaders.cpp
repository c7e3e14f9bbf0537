/*
 * Supplies property value loaders for audio files by name. RegisterAudioFileLoaders adds one
 * factory per file type to a metadata object, and each factory carries a function pointer, chosen
 * at construction, that makes a new loader on request.
 */
#include "audio/files/AudioFileLoaders.h"

#include <cstring>

#include "audio/files/CAudioFilePropertyLoaderNoResample.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"

namespace Vesk::Audio {

using DataModel::Objects::IDynamicPropertyValueLoader;

namespace {

IDynamicPropertyValueLoader* MakeResampling()
{
    return new CAudioFilePropertyLoader();
}

IDynamicPropertyValueLoader* MakeNotResampling()
{
    return new CAudioFilePropertyLoaderNoResample();
}

} // namespace

// Just the pointer to the name is kept, so the text must outlive the factory and its clones; the
// registration below passes string literals.
CAudioFileLoaderFactory::CAudioFileLoaderFactory(const char* name, bool resample)
    : m_name(name), m_make(resample ? &MakeResampling : &MakeNotResampling)
{
}

CAudioFileLoaderFactory::CAudioFileLoaderFactory(const char* name, MakeLoader make) : m_name(name), m_make(make) {}

void* CAudioFileLoaderFactory::CreateNamedObject(const char* name, const char* interfaceId, void*) const
{
    if (name == nullptr || interfaceId == nullptr || std::strcmp(name, m_name) != 0 ||
        std::strcmp(interfaceId, IDynamicPropertyValueLoader::InterfaceId) != 0)
        return nullptr;
    return m_make();
}

bool CAudioFileLoaderFactory::DestroyNamedObject(void* object, const char* interfaceId) const
{
    if (interfaceId == nullptr || std::strcmp(interfaceId, IDynamicPropertyValueLoader::InterfaceId) != 0)
        return false;
    // CreateNamedObject turned a pointer of exactly this interface type into void*, so the cast
    // back must name the same type.
    delete static_cast<IDynamicPropertyValueLoader*>(object);
    return true;
}

void RegisterAudioFileLoaders(DataModel::Objects::CMTSharedMetadata& metadata, bool resample)
{
    for (const char* name : {"wav_file_loader", "flac_file_loader", "mp3_file_loader", "aiff_file_loader", "aif_file_loader"})
        metadata.AddObjectsFactory(CAudioFileLoaderFactory(name, resample));
}

} // namespace Vesk::Audio
