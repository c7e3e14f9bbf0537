/*
 * Releases resources in a fixed order, the skin's own first and the wrapped manager's second,
 * because entries the skin still held would survive the second step.
 */
#include "framework/gui/resources/CResourcesManagerProxy.h"

namespace Vesk::GUI {

CResourcesManagerProxy::CResourcesManagerProxy(IResourcesManager& wrapped)
    : m_wrapped(wrapped), m_graphics(wrapped.GetGraphicResourcesManager())
{
}

CResourcesManagerProxy::~CResourcesManagerProxy()
{
    m_graphics.ReleaseResources(true);
    m_wrapped.ReleaseResources(false);
}

void CResourcesManagerProxy::ReleaseResources(bool all)
{
    m_graphics.ReleaseResources(all);
    m_wrapped.ReleaseResources(false);
}

void CResourcesManagerProxy::TrimToMemoryLimit()
{
    m_graphics.TrimToMemoryLimit();
    // Unheld shared entries go here whatever the memory limit.
    m_wrapped.ReleaseResources(false);
}

} // namespace Vesk::GUI
