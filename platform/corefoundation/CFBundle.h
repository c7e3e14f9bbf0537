#pragma once
// Bundles on dlopen/dlsym. A bundle is a folder "Name.ext" holding
// "Contents/x86_64-linux/Name.so" and optionally "Contents/Info.plist" (an XML
// property list whose "CFBundleExecutable" string names the shared object);
// a plain shared object file is a bundle too.
#include <string>

#include "platform/corefoundation/CFBase.h"

namespace Vesk::Platform::CF {

class CFBundle;
using CFBundleRef = CFBundle*;

// The shared object a bundle folder loads, found as loading finds it: the file (or, failing that,
// the file + ".so") named by the Info.plist's "CFBundleExecutable" (a plain name, no '/') or else
// by the folder's name without extension, in "Contents/x86_64-linux/". "" when there is none.
// Nothing is loaded; links are not resolved. Anything that checks a bundle before it loads checks
// this file.
std::string BundleFindExecutable(const std::string& folderPath);

// The bundle for a POSIX path (+1 reference). While a bundle for the same path
// is alive, the same object is returned with one more reference. Null when the
// path does not exist.
CFBundleRef BundleCreate(const char* posixPath);
// Reference counting of bundles (the class is private to the stand-in).
CFBundleRef Retain(CFBundleRef bundle);
void Release(CFBundleRef bundle);
long GetRetainCount(CFBundleRef bundle);

bool BundleIsExecutableLoaded(CFBundleRef bundle);
// Loads the shared object (once); false when it cannot be found or loaded.
bool BundleLoadExecutable(CFBundleRef bundle);
// An exported symbol of the loaded shared object, or null.
void* BundleGetFunctionPointerForName(CFBundleRef bundle, const char* name);
// The path of the shared object the bundle loads ("" when none was found).
const char* BundleGetExecutablePath(CFBundleRef bundle);
// A top-level string value of the bundle's Info.plist, or null.
const char* BundleGetInfoString(CFBundleRef bundle, const char* key);
// Any top-level value of the bundle's Info.plist (not retained: it lives as
// long as the bundle), or null.
CFTypeRef BundleGetValueForInfoDictionaryKey(CFBundleRef bundle, const char* key);

} // namespace Vesk::Platform::CF
