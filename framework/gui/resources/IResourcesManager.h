#pragma once
// Where the user interface finds shared resources by name: images and SVG files through the
// graphic resources manager, and named cursors. Any thread: implementations lock.

namespace Vesk::Graphics {
class IGraphicResourcesManager;
}

namespace Vesk::GUI {

class ICursor;

class IResourcesManager {
public:
    virtual ~IResourcesManager() = default;
    [[nodiscard]] virtual Graphics::IGraphicResourcesManager& GetGraphicResourcesManager() = 0;
    // A new handle the caller deletes, or null.
    [[nodiscard]] virtual ICursor* GetCursor(const char* name) = 0;
    // Releases cached graphic resources (all, or those nobody else holds) and every cached cursor.
    virtual void ReleaseResources(bool all) = 0;
    // Lets the graphic resources drop unheld entries above the memory limit; drops every cursor.
    virtual void TrimToMemoryLimit() = 0;
};

} // namespace Vesk::GUI
