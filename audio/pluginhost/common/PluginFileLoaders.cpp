/*
 * Puts factories for the VST3, VST and Audio Unit file loaders into a metadata object, and
 * separately registers the classes behind them. The two halves meet only in the class registry, so
 * class registration has to come before a loader is first asked for.
 */
#include "audio/pluginhost/common/PluginFileLoaders.h"

#include "audio/pluginhost/au/CAUPluginPropertyLoader.h"
#include "audio/pluginhost/vst2/CVSTPluginPropertyLoader.h"
#include "audio/pluginhost/vst3/CVST3PluginPropertyLoader.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/TRuntimeObjectFactory.h"

namespace Vesk::Audio::PluginHost {

namespace {

using LoaderFactory = DataModel::Objects::TRuntimeObjectFactory<DataModel::Objects::IDynamicPropertyValueLoader,
                                                                DataModel::Objects::IDynamicPropertyValueLoader>;

} // namespace

void RegisterPluginFileLoaders(DataModel::Objects::CMTSharedMetadata& metadata)
{
    metadata.AddObjectsFactory(VST3Host::CVST3PluginPropertyLoader::MakeNamedFactory());
    // The VST3 class supplies its own named factory; for the other two it is put together here
    // from the loader's name and class id.
    metadata.AddObjectsFactory(
        LoaderFactory(VSTHost::CVSTPluginPropertyLoader::kLoaderName, VSTHost::CVSTPluginPropertyLoader::ClassId));
    metadata.AddObjectsFactory(
        LoaderFactory(AUHost::CAUPluginPropertyLoader::kLoaderName, AUHost::CAUPluginPropertyLoader::ClassId));
}

const DataModel::Objects::CMTSharedMetadata& PluginFileLoaders()
{
    // C++ initialises a local static once even with concurrent callers: late ones wait until the
    // lambda has filled the metadata, so none sees it half built.
    static const DataModel::Objects::CMTSharedMetadata loaders = [] {
        DataModel::Objects::CMTSharedMetadata made;
        RegisterPluginFileLoaders(made);
        return made;
    }();
    return loaders;
}

void RegisterPluginFileLoaderClasses(IShellPluginChooser& chooser, IPluginLoadErrorDisplay& errors)
{
    (void)VST3Host::CVST3PluginPropertyLoader::RegisterFactory(chooser, errors);
    (void)VSTHost::CVSTPluginPropertyLoader::RegisterFactory(chooser, errors);
    (void)AUHost::CAUPluginPropertyLoader::RegisterFactory(chooser, errors);
}

} // namespace Vesk::Audio::PluginHost
