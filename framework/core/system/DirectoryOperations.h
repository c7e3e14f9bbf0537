#pragma once
// Operations over folder trees.
#include "framework/core/core/CCharString.h"
#include "framework/core/system/IFindFileCheck.h"

namespace Vesk::System {

// False when the path is not a folder. Removes everything below it (symbolic
// links are removed, never followed) and then the folder; true only when every
// removal succeeded. It goes on after a failure.
bool DeleteFolderRecursively(const char* path);

// Searches the tree below folder for a package accepted by check (or, without
// one, named name). *found receives the full path (array-new) or null.
// Packages that do not match are searched inside only with searchInsidePackages.
bool FindPackage(const char* folder, const char* name, char** found, bool searchInsidePackages, IFindFileCheck* check);

// The path with the letter case of the names on disk, as far as they exist;
// later components keep their text.
Core::CCharString GetCaseCorrectPath(const char* path);

} // namespace Vesk::System
