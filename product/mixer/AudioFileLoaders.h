#pragma once

#include "framework/core/runtime/IClonableNamedObjectsFactory.h"

namespace Vesk::DataModel::Objects {
class CMTSharedMetadata;
}

namespace Vesk::Audio {

// A named factory of one audio file loader, made when asked for its name with the loader
// interface identifier.
class CAudioFileLoaderFactory : public Runtime::IClonableNamedObjectsFactory {
public:
    CAudioFileLoaderFactory(const char* name, bool resample);
    void* CreateNamedObject(const char* name, const char* interfaceId, void* context) const override;
    bool DestroyNamedObject(void* object, const char* interfaceId) const override;
    Containers::IConstValueIterator<const char*>* NewNamesIterator() const override { return nullptr; }
    Runtime::IClonableNamedObjectsFactory* Clone() const override { return new CAudioFileLoaderFactory(*this); }

private:
    const char* m_name;
    bool m_resample;
};

// Adds the loaders "wav_file_loader", "flac_file_loader", "mp3_file_loader",
// "aiff_file_loader" and "aif_file_loader" to the metadata, each making
// CAudioFilePropertyLoader (resample) or CAudioFilePropertyLoaderNoResample. Main thread.
void RegisterAudioFileLoaders(DataModel::Objects::CMTSharedMetadata& metadata, bool resample);

} // namespace Vesk::Audio
