#pragma once
#include "framework/appengine/xmlreader/IXmlReaderLibrary.h"

#include <string>
#include <vector>

namespace Vesk::AppEngine {

// Where the XML reader module (kXmlReaderModuleName) is looked for, in order, for the code image
// at imagePath: the "lib" folder of that image's data folder (a deliverable's own copy), then the
// build tree's (its tests and benchmarks have no data folder).
[[nodiscard]] std::vector<std::string> GetXmlReaderModuleCandidates(const char* imagePath);

// The XML reader module, loaded by the first call of the process from the first candidate of the
// image that holds this code that exists, and kept until the process ends. Null when it cannot be
// loaded or does not speak this interface; failure then says why. Any thread.
[[nodiscard]] IXmlReaderLibrary* LoadXmlReaderLibrary(std::string& failure);
// Loads the module and sets its library up (as its first session does), so that a later parse
// finds both done; what fails is reported again by that parse. Any thread.
void SetUpXmlReaderLibrary();

} // namespace Vesk::AppEngine
