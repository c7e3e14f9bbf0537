/*
 * Maps each folder getter to a platform folder kind and passes it through Store, which turns the
 * platform's string into a text the caller owns. The three program folder getters share one kind
 * and so give the same answer.
 */
#include "framework/core/system/StandardFolders.h"

#include <string>

#include "framework/core/core/CCharString.h"
#include "framework/core/system/CAutoreleasePool.h"
#include "platform/foundation/StandardFolders.h"

namespace Vesk::System {

namespace {

using Platform::Foundation::EStandardFolder;

// Clears the out variable before the lookup, so a failed lookup leaves null instead of the
// caller's earlier pointer. That earlier text is not freed here.
void Store(EStandardFolder which, char** folder)
{
    GUI::CAutoreleasePool::CScope pool;
    if (!folder)
        return;
    *folder = nullptr;
    std::string path;
    if (Platform::Foundation::GetStandardFolder(which, path))
        *folder = Core::DuplicateText(path.c_str());
}

} // namespace

void GetUserPreferencesFolder(char** folder)
{
    // The preferences live in their own XDG folder rather than under the library folder.
    Store(EStandardFolder::kPreferences, folder);
}

std::string GetUserPreferencesPath(const std::string& relative)
{
    char* preferences = nullptr;
    GetUserPreferencesFolder(&preferences);
    // Copied before the array is freed, with null turned into an empty base so that no path
    // starting at the root is built from a missing folder. A base of "/cfg" and "a/b" give
    // "/cfg/a/b".
    const std::string base = preferences != nullptr ? preferences : "";
    delete[] preferences;
    return base.empty() ? base : base + "/" + relative;
}

void GetDocumentsFolder(char** folder)
{
    Store(EStandardFolder::kDocuments, folder);
}

void GetUserLibraryFolder(char** folder)
{
    Store(EStandardFolder::kApplicationSupport, folder);
}

void GetProgramsFolder(char** folder)
{
    Store(EStandardFolder::kApplications, folder);
}

void GetProgramsFolderX86(char** folder)
{
    Store(EStandardFolder::kApplications, folder);
}

void GetProgramsFolderX64(char** folder)
{
    Store(EStandardFolder::kApplications, folder);
}

} // namespace Vesk::System
