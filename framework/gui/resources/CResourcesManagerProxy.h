#pragma once
// A skin's view of a resources manager: its own graphic resources proxy over the wrapped
// manager's graphic resources, so that releasing the skin drops what only the skin held and then
// lets the shared manager drop whatever nobody holds any more. Cursors come from the wrapped
// manager. Any thread, as the wrapped manager.
#include "framework/graphics/CGraphicResourcesManagerProxy.h"
#include "framework/gui/resources/IResourcesManager.h"

namespace Vesk::GUI {

class CResourcesManagerProxy : public IResourcesManager {
public:
    // The wrapped manager (not owned; normally the process-wide one) must outlive the proxy.
    explicit CResourcesManagerProxy(IResourcesManager& wrapped);
    // Releases the skin's graphic resources, then the wrapped manager's unheld ones.
    ~CResourcesManagerProxy() override;
    CResourcesManagerProxy(const CResourcesManagerProxy&) = delete;
    CResourcesManagerProxy& operator=(const CResourcesManagerProxy&) = delete;

    Graphics::IGraphicResourcesManager& GetGraphicResourcesManager() override { return m_graphics; }
    ICursor* GetCursor(const char* name) override { return m_wrapped.GetCursor(name); }
    void ReleaseResources(bool all) override;
    void TrimToMemoryLimit() override;
    // The skin's own pictures: the bytes of decoded pixels they may take (0: no cap).
    void SetPictureBytesLimit(std::int64_t bytes) { m_graphics.SetPictureBytesLimit(bytes); }
    [[nodiscard]] std::int64_t GetPictureBytesLimit() const { return m_graphics.GetPictureBytesLimit(); }

private:
    IResourcesManager& m_wrapped;
    Graphics::CGraphicResourcesManagerProxy m_graphics;
};

} // namespace Vesk::GUI
