#pragma once

#include "audio/plugin/model/IPluginSkinModel.h"

namespace Vesk::Audio::Plugin {

// Builds skin models from model files for the plug-in model (the skin engine in the product).
// Model thread only. The initialisers of a shared or global model's custom property values
// (`CSharedAudioPluginModelCustomPropertyInitFactory` and
// `CSharedAudioPluginModelCustomPropertyInit` of the product's design) belong to the loader that
// builds that model.
class IPluginModelLoader {
public:
    enum class EKind { kOwn, kShared, kGlobal };
    // A new model built from the file, with the objects of the given shared and global models
    // reachable when they are not null; null when the file had errors.
    virtual IPluginSkinModel* Load(const char* path, EKind kind, IPluginSkinModel* shared, IPluginSkinModel* global) = 0;
    virtual ~IPluginModelLoader() = default;
};

} // namespace Vesk::Audio::Plugin
