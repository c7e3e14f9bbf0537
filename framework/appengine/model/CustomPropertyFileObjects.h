#pragma once
// How the file savers and loaders of a custom property are found: by the file's extension in the
// property's metadata factory. Shared by CCustomPropertyFileSaver and CCustomPropertyFileLoader.

#include <string>

#include "framework/core/runtime/INamedObjectsFactory.h"

namespace Vesk::AppEngine::CustomPropertyFiles {

// The text after the last "." of path (what the extension names); false when the extension,
// dot included, is shorter than two characters (no dot, or a path ending with its dot).
[[nodiscard]] bool GetExtensionKey(const char* path, std::string& key);

// A new object (owned by the caller, seen through interfaceId) made by the factory under the
// name key + suffix, lower-cased, or else under "ANY" + suffix; null when neither exists.
// suffix is "_file_saver" or "_file_loader".
[[nodiscard]] void* CreateFileObject(const Runtime::INamedObjectsFactory& factory, const std::string& key, const char* suffix,
                                     const char* interfaceId);

} // namespace Vesk::AppEngine::CustomPropertyFiles
