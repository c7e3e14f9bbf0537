#pragma once

#include "framework/core/runtime/IUnchangingNamedObjectsFactory.h"

namespace Vesk::DataModel::Objects {
class CMTSharedMetadata;
class IDynamicPropertyValueLoader;
} // namespace Vesk::DataModel::Objects

namespace Vesk::Audio {

// A named factory of one audio file loader, made when asked for its name with the loader
// interface identifier. It never changes once made, so copies of a metadata share it. The audio
// file loaders' `TClassObjectFactory` of the product's design is this class.
class CAudioFileLoaderFactory : public Runtime::IUnchangingNamedObjectsFactory {
public:
    using MakeLoader = DataModel::Objects::IDynamicPropertyValueLoader* (*)();

    // Makes CAudioFilePropertyLoader (resample) or CAudioFilePropertyLoaderNoResample.
    CAudioFileLoaderFactory(const char* name, bool resample);
    // Makes what make returns (the slots' dropped-file players, for one).
    CAudioFileLoaderFactory(const char* name, MakeLoader make);
    void* CreateNamedObject(const char* name, const char* interfaceId, void* context) const override;
    bool DestroyNamedObject(void* object, const char* interfaceId) const override;
    Containers::IConstValueIterator<const char*>* NewNamesIterator() const override { return nullptr; }
    Runtime::IClonableNamedObjectsFactory* Clone() const override { return new CAudioFileLoaderFactory(*this); }

private:
    const char* m_name;
    MakeLoader m_make;
};

// Adds the loaders "wav_file_loader", "flac_file_loader", "mp3_file_loader",
// "aiff_file_loader" and "aif_file_loader" to the metadata, each making
// CAudioFilePropertyLoader (resample) or CAudioFilePropertyLoaderNoResample. Main thread.
void RegisterAudioFileLoaders(DataModel::Objects::CMTSharedMetadata& metadata, bool resample);

} // namespace Vesk::Audio
