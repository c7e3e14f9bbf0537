/*
 * Caches wrapped bitmaps that come from another manager, the target. A miss in the inherited
 * caches calls a Load hook here, which asks the target and wraps the answer. Both locks are taken
 * in the order proxy, then target, and a change must keep that order, or two threads could block
 * each other.
 */
#include "framework/graphics/CGraphicResourcesManagerProxy.h"

#include "framework/graphics/CSharedBitmapProxy.h"

namespace Vesk::Graphics {

namespace {

ISharedBitmap* Wrap(ISharedBitmap* bitmap)
{
    // Null stays null, so the base records a failure instead of a wrapper around nothing.
    return bitmap ? new CSharedBitmapProxy(bitmap) : nullptr;
}

} // namespace

CGraphicResourcesManagerProxy::~CGraphicResourcesManagerProxy()
{
    // This reaches into the target, which must therefore still exist when the proxy is destroyed.
    ReleaseResources(true);
}

// Lets go of the proxy's entries first, then lets the target drop what nobody holds any more.
void CGraphicResourcesManagerProxy::ReleaseResources(bool all)
{
    Lock();
    m_target.Lock();
    CGraphicResourcesManagerBase::ReleaseResources(all);
    // The target gets false even when all is true, so pictures held elsewhere stay in its caches.
    m_target.ReleaseResources(false);
    m_target.Unlock();
    Unlock();
}

void CGraphicResourcesManagerProxy::TrimToMemoryLimit()
{
    Lock();
    m_target.Lock();
    CGraphicResourcesManagerBase::TrimToMemoryLimit();
    // Runs even when the proxy itself is within its limit.
    m_target.ReleaseResources(false);
    m_target.Unlock();
    Unlock();
}

ISharedBitmap* CGraphicResourcesManagerProxy::LoadMaskBitmap(const Key& key)
{
    return Wrap(m_target.GetMaskBitmap(key.name.c_str(), key.scale));
}

ISharedBitmap* CGraphicResourcesManagerProxy::LoadAlphaMaskBitmap(const Key& key)
{
    return Wrap(m_target.GetAlphaMaskBitmap(key.name.c_str(), key.scale));
}

ISharedBitmap* CGraphicResourcesManagerProxy::LoadImage(const Key& key, bool& transparent)
{
    return Wrap(m_target.GetImage(key.name.c_str(), &transparent, key.scale));
}

ISharedBitmap* CGraphicResourcesManagerProxy::LoadMaskedImage(const char* name, const char* maskName, bool& notCacheable,
                                                              bool& transparent, double scale)
{
    notCacheable = false;
    return Wrap(m_target.GetMaskedImage(name, maskName, &transparent, scale));
}

ISharedBitmap* CGraphicResourcesManagerProxy::LoadScaledBitmap(const char* name, bool fromMaskCache, double scale)
{
    // The result goes straight to the caller and is not stored in the proxy's caches.
    return Wrap(m_target.GetScaledBitmap(name, fromMaskCache, scale));
}

} // namespace Vesk::Graphics
