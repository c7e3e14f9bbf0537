#pragma once
// Loading bundles (plug-in folders or plain shared objects) and looking up
// their exported functions.
#include "platform/corefoundation/CFBundle.h"

namespace Vesk::System {

using BundleRef = Platform::CF::CFBundleRef;

// Null for a null or empty path, a path that names no bundle, or an executable
// that cannot be loaded. On success the bundle carries the reference of its
// creation and one more; *wasNotLoaded (when given) tells whether this call
// loaded the executable.
BundleRef LoadBundle(const char* path, bool* wasNotLoaded);
void* GetBundleFunction(BundleRef bundle, const char* name);
// Releases one reference; nothing for null.
void ReleaseBundle(BundleRef bundle);
// 0 for null.
long GetBundleRetainCount(BundleRef bundle);

} // namespace Vesk::System
