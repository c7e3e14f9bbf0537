/*
 * Finds and loads the XML reader module through the data-folder loader, and can warm its library
 * up before the first parse.
 */
#include "framework/appengine/xmlreader/XmlReaderModule.h"

#include "framework/core/system/DataFolderModule.h"

namespace Vesk::AppEngine {

namespace {

#ifdef LUMBRA_XML_READER_BUILD_FOLDER
constexpr const char* kBuildFolder = LUMBRA_XML_READER_BUILD_FOLDER;
#else
// Null when the build defines no folder.
constexpr const char* kBuildFolder = nullptr;
#endif

} // namespace

std::vector<std::string> GetXmlReaderModuleCandidates(const char* imagePath)
{
    return System::GetDataFolderModuleCandidates(imagePath, kXmlReaderModuleName, kBuildFolder);
}

// The static keeps the outcome of the first call, a failed one included: later calls do not try
// again but copy out the same failure text and return the same pointer.
IXmlReaderLibrary* LoadXmlReaderLibrary(std::string& failure)
{
    static const System::TDataFolderModuleLibrary<IXmlReaderLibrary> loaded =
        System::LoadDataFolderModuleLibrary<IXmlReaderLibrary>("The XML reader", kXmlReaderModuleName, kXmlReaderEntry,
                                                               kXmlReaderInterfaceVersion, kBuildFolder);
    failure = loaded.failure;
    return loaded.library;
}

// Creating a session is what sets the library up, so one is made and destroyed at once; a null
// library or a null session is passed over.
void SetUpXmlReaderLibrary()
{
    std::string failure;
    IXmlReaderLibrary* library = LoadXmlReaderLibrary(failure);
    // A session that reads nothing.
    if (IXmlReaderSession* session = library != nullptr ? library->CreateSession(SXmlReaderLimits{1u << 20, 0}) : nullptr)
        session->Destroy();
}

} // namespace Vesk::AppEngine
