/*
 * Resolves each folder from an environment variable first and falls back to a fixed name under the
 * home folder. The home folder itself comes from HOME or, failing an absolute value there, from
 * the user's password entry.
 */
#include "platform/foundation/StandardFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace Vesk::Platform::Foundation {

namespace {

bool GetHomeFolder(std::string& home)
{
    const char* env = std::getenv("HOME");
    if (env && env[0] == '/') {
        home = env;
        return true;
    }
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no limit to report, hence the fallback size.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    // A user without an entry still returns 0 but leaves result null. The strings of the entry lie
    // in buffer, so the path is copied out before it goes.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir &&
        result->pw_dir[0] == '/') {
        home = result->pw_dir;
        return true;
    }
    return false;
}

bool FromVariableOrHome(const char* variable, const char* underHome, std::string& folder)
{
    const char* env = std::getenv(variable);
    if (env && env[0] == '/') {
        folder = env;
    } else {
        std::string home;
        if (!GetHomeFolder(home))
            return false;
        // Avoids a doubled slash when joining: "/home/user/" and "/" give "/home/user/Documents"
        // and "/Documents".
        if (home.size() > 1 && home.back() == '/')
            home.pop_back();
        folder = (home == "/" ? "" : home) + "/" + underHome;
    }
    // Trailing slashes of a variable's value go too, but a lone "/" stays.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return true;
}

} // namespace

bool GetStandardFolder(EStandardFolder which, std::string& folder)
{
    switch (which) {
    case EStandardFolder::kDocuments: return FromVariableOrHome("XDG_DOCUMENTS_DIR", "Documents", folder);
    case EStandardFolder::kApplicationSupport: return FromVariableOrHome("XDG_DATA_HOME", ".local/share", folder);
    case EStandardFolder::kPreferences: return FromVariableOrHome("XDG_CONFIG_HOME", ".config", folder);
    case EStandardFolder::kCaches: return FromVariableOrHome("XDG_CACHE_HOME", ".cache", folder);
    case EStandardFolder::kApplications: folder = "/opt"; return true;
    case EStandardFolder::kHome: return GetHomeFolder(folder);
    }
    // Reached only for a value outside the enumeration.
    return false;
}

} // namespace Vesk::Platform::Foundation
