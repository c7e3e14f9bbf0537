#pragma once
#include "framework/appengine/httpget/IHttpGetLibrary.h"

#include <string>
#include <vector>

namespace Vesk::AppEngine {

// Where the HTTP client module (kHttpGetModuleName) is looked for, in order, for the code image
// at imagePath: the "lib" folder of that image's data folder, then the build tree's.
[[nodiscard]] std::vector<std::string> GetHttpGetModuleCandidates(const char* imagePath);

// The HTTP client module, loaded by the first call of the process and kept until the process
// ends. Null when it cannot be loaded or does not speak this interface; failure then says why.
// Any thread.
[[nodiscard]] IHttpGetLibrary* LoadHttpGetLibrary(std::string& failure);

} // namespace Vesk::AppEngine
