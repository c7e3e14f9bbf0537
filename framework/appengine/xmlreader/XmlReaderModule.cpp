#include "framework/appengine/xmlreader/XmlReaderModule.h"

#include "framework/core/system/DataFolderModule.h"

namespace Vesk::AppEngine {

namespace {

#ifdef LUMBRA_XML_READER_BUILD_FOLDER
constexpr const char* kBuildFolder = LUMBRA_XML_READER_BUILD_FOLDER;
#else
constexpr const char* kBuildFolder = nullptr;
#endif

struct SLoadedModule {
    IXmlReaderLibrary* library = nullptr;
    std::string failure;
};

std::string Failure(const std::string& reason)
{
    return "The XML reader cannot be loaded: " + reason;
}

SLoadedModule LoadModule()
{
    const System::SDataFolderModuleEntry found =
        System::FindDataFolderModuleEntry(kXmlReaderModuleName, kXmlReaderEntry, kBuildFolder);
    if (found.entry == nullptr)
        return SLoadedModule{nullptr, Failure(found.failure)};
    SLoadedModule loaded;
    loaded.library = reinterpret_cast<XmlReaderEntry>(found.entry)(kXmlReaderInterfaceVersion);
    if (loaded.library == nullptr)
        loaded.failure = Failure(found.path + " does not speak interface version " + std::to_string(kXmlReaderInterfaceVersion));
    return loaded;
}

} // namespace

std::vector<std::string> GetXmlReaderModuleCandidates(const char* imagePath)
{
    return System::GetDataFolderModuleCandidates(imagePath, kXmlReaderModuleName, kBuildFolder);
}

IXmlReaderLibrary* LoadXmlReaderLibrary(std::string& failure)
{
    static const SLoadedModule loaded = LoadModule();
    failure = loaded.failure;
    return loaded.library;
}

} // namespace Vesk::AppEngine
