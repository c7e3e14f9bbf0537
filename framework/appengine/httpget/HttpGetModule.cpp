/*
 * Finds the HTTP client module and loads it, keeping one outcome for the whole process.
 */
#include "framework/appengine/httpget/HttpGetModule.h"

#include "framework/core/system/DataFolderModule.h"

namespace Vesk::AppEngine {

namespace {

#ifdef LUMBRA_HTTP_GET_BUILD_FOLDER
constexpr const char* kBuildFolder = LUMBRA_HTTP_GET_BUILD_FOLDER;
#else
constexpr const char* kBuildFolder = nullptr;
#endif

} // namespace

std::vector<std::string> GetHttpGetModuleCandidates(const char* imagePath)
{
    return System::GetDataFolderModuleCandidates(imagePath, kHttpGetModuleName, kBuildFolder);
}

IHttpGetLibrary* LoadHttpGetLibrary(std::string& failure)
{
    // The function's static makes the load run once, on the first call. A failed load is kept as
    // well, so later callers get the same null and the same text without another try.
    static const System::TDataFolderModuleLibrary<IHttpGetLibrary> loaded = System::LoadDataFolderModuleLibrary<IHttpGetLibrary>(
        "The HTTP client", kHttpGetModuleName, kHttpGetEntry, kHttpGetInterfaceVersion, kBuildFolder);
    failure = loaded.failure;
    return loaded.library;
}

} // namespace Vesk::AppEngine
