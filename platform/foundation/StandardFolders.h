#pragma once
// The user's standard folders, found the XDG way.
#include <string>

namespace Vesk::Platform::Foundation {

enum class EStandardFolder {
    kDocuments,          // $XDG_DOCUMENTS_DIR or ~/Documents
    kApplicationSupport, // $XDG_DATA_HOME or ~/.local/share
    kPreferences,        // $XDG_CONFIG_HOME or ~/.config
    kCaches,             // $XDG_CACHE_HOME or ~/.cache
    kApplications,       // the local domain's programs: /opt
    kHome,               // $HOME, or the password database's home folder
};

// The folder, or false when neither its variable (only absolute values count)
// nor the home folder is known. The folder need not exist.
bool GetStandardFolder(EStandardFolder which, std::string& folder);

} // namespace Vesk::Platform::Foundation
