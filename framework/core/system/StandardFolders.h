#pragma once
// The user's standard folders. Each stores a new array-new text in its out
// variable (the caller frees it with delete[]), or null when the system gives
// no folder. Here: documents are $XDG_DOCUMENTS_DIR or ~/Documents; the
// library folder is $XDG_DATA_HOME or ~/.local/share; preferences are
// $XDG_CONFIG_HOME or ~/.config; programs are /opt.

#include <string>

namespace Vesk::System {

void GetUserPreferencesFolder(char** folder);
void GetDocumentsFolder(char** folder);
void GetUserLibraryFolder(char** folder);
void GetProgramsFolder(char** folder);
void GetProgramsFolderX86(char** folder);
void GetProgramsFolderX64(char** folder);

// The preferences folder, '/' and the relative path; empty without a preferences folder.
[[nodiscard]] std::string GetUserPreferencesPath(const std::string& relative);

} // namespace Vesk::System
