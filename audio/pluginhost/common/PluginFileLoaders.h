#pragma once
// The plug-in file loaders a slot property offers by name: "vst3_file_loader", "vst_file_loader"
// and "component_file_loader" make a slot value from a plug-in file the user opened or dropped.

namespace Vesk::DataModel::Objects {
class CMTSharedMetadata;
}

namespace Vesk::Audio::PluginHost {

class IShellPluginChooser;
class IPluginLoadErrorDisplay;

// Adds the three named loader factories, in that order, to the metadata's objects factory. Each
// creates its loader through the class registry, so a loader exists only once its class is
// registered (RegisterPluginFileLoaderClasses). Main thread, while the slots are built.
void RegisterPluginFileLoaders(DataModel::Objects::CMTSharedMetadata& metadata);

// A metadata of the three loader factories alone, made once per module by the first call and
// shared read-only from then on: a slot's metadata takes it as one factory, and every copy of
// it shares the loaders instead of making its own. Any thread.
const DataModel::Objects::CMTSharedMetadata& PluginFileLoaders();

// Registers the three loader classes over the program's user-interface pieces, which must live
// as long as the process. Once per process (later calls change nothing). Main thread, set-up.
void RegisterPluginFileLoaderClasses(IShellPluginChooser& chooser, IPluginLoadErrorDisplay& errors);

} // namespace Vesk::Audio::PluginHost
