#pragma once
// Modules of our own that a deliverable carries in its data folder's "lib" and loads when first
// needed, so that the libraries behind them are not loaded by every program and plug-in instance.

#include <string>
#include <vector>

namespace Vesk::System {

// Where the module called moduleName is looked for, in order, for the code image at imagePath:
// the "lib" folder of that image's data folder (a deliverable's own copy), then buildFolder when
// one is given (the build tree's copy: its tests and benchmarks have no data folder).
[[nodiscard]] std::vector<std::string> GetDataFolderModuleCandidates(const char* imagePath, const char* moduleName,
                                                                     const char* buildFolder);

// A module's entry as found by FindDataFolderModuleEntry: its address and the file it came from,
// or a null address and why (the reason alone, for the caller to put in its own message).
struct SDataFolderModuleEntry {
    void* entry = nullptr;
    std::string path;
    std::string failure;
};

// Loads the first of the candidates for the image that holds this code that exists (kept loaded
// until the process ends) and looks up its entry function. Any thread.
[[nodiscard]] SDataFolderModuleEntry FindDataFolderModuleEntry(const char* moduleName, const char* entryName,
                                                               const char* buildFolder);

// A module's library as its entry function, extern "C" TLibrary* <entry>(int interfaceVersion),
// gave it, or a null library and why.
template <class TLibrary>
struct TDataFolderModuleLibrary {
    TLibrary* library = nullptr;
    std::string failure;
};

// Finds the module's entry as FindDataFolderModuleEntry does and asks it for the library of
// interfaceVersion; a failure reads "<what> cannot be loaded: <reason>". Any thread.
template <class TLibrary>
[[nodiscard]] TDataFolderModuleLibrary<TLibrary> LoadDataFolderModuleLibrary(const char* what, const char* moduleName,
                                                                             const char* entryName, int interfaceVersion,
                                                                             const char* buildFolder)
{
    const std::string cannot = std::string(what) + " cannot be loaded: ";
    const SDataFolderModuleEntry found = FindDataFolderModuleEntry(moduleName, entryName, buildFolder);
    if (found.entry == nullptr)
        return {nullptr, cannot + found.failure};
    using Entry = TLibrary* (*)(int interfaceVersion);
    TLibrary* library = reinterpret_cast<Entry>(found.entry)(interfaceVersion);
    if (library == nullptr)
        return {nullptr, cannot + found.path + " does not speak interface version " + std::to_string(interfaceVersion)};
    return {library, {}};
}

} // namespace Vesk::System
