#include "framework/core/system/Bundles.h"

namespace Vesk::System {

namespace CF = Platform::CF;

BundleRef LoadBundle(const char* path, bool* wasNotLoaded)
{
    if (wasNotLoaded)
        *wasNotLoaded = false;
    if (!path || !*path)
        return nullptr;
    BundleRef bundle = CF::BundleCreate(path);
    if (!bundle)
        return nullptr;
    bool loaded = CF::BundleIsExecutableLoaded(bundle);
    if (wasNotLoaded)
        *wasNotLoaded = !loaded;
    CF::Retain(bundle);
    if (!loaded && !CF::BundleLoadExecutable(bundle)) {
        // Give back the creation reference too: the caller gets nothing to
        // release, and a bundle that failed must not stay cached in that state.
        CF::Release(bundle);
        CF::Release(bundle);
        return nullptr;
    }
    return bundle;
}

void* GetBundleFunction(BundleRef bundle, const char* name)
{
    if (!bundle || !name)
        return nullptr;
    return CF::BundleGetFunctionPointerForName(bundle, name);
}

void ReleaseBundle(BundleRef bundle)
{
    CF::Release(bundle);
}

long GetBundleRetainCount(BundleRef bundle)
{
    return CF::GetRetainCount(bundle);
}

} // namespace Vesk::System
