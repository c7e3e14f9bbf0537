#pragma once
// The process-wide resources manager: owns the graphic resources manager and a cache of named
// cursors. Cursor handles given out stay valid after the cache drops its own. Any thread: cursor
// operations and releases run under the manager's lock; the graphic resources manager has its own.
#include "framework/core/system/CCriticalSection.h"
#include "framework/graphics/CGraphicResourcesManager.h"
#include "framework/gui/input/ICursor.h"
#include "framework/gui/resources/IResourcesManager.h"
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

namespace Vesk::Graphics {
class CFontManager;
}

namespace Vesk::GUI {

class CResourcesManager : public IResourcesManager {
public:
    CResourcesManager() = default;
    // Releases everything, then destroys the members.
    ~CResourcesManager() override;
    CResourcesManager(const CResourcesManager&) = delete;
    CResourcesManager& operator=(const CResourcesManager&) = delete;

    // The process-wide instance, built on first use and destroyed at exit.
    [[nodiscard]] static IResourcesManager& GetInstance();
    // The process-wide font manager.
    [[nodiscard]] static Graphics::CFontManager& GetFontManager();

    Graphics::IGraphicResourcesManager& GetGraphicResourcesManager() override { return m_graphics; }
    // Null for a null or empty name (the cache untouched); a clone of the cached handle for a
    // known name; otherwise the loaded cursor, cached, or null when none loads (nothing cached).
    ICursor* GetCursor(const char* name) override;
    void ReleaseResources(bool all) override;
    void TrimToMemoryLimit() override;
    [[nodiscard]] std::size_t GetCachedCursorCount();

protected:
    // A retained native cursor for the name, or null: the platform's cursor resources.
    [[nodiscard]] virtual Native::CNativeCursor* LoadCursor(const char* name);

private:
    // FNV-1a, 64 bits, over the name's bytes.
    struct NameHash {
        std::size_t operator()(const std::string& name) const noexcept;
    };

    std::unordered_map<std::string, std::unique_ptr<ICursor>, NameHash> m_cursors;
    Graphics::CGraphicResourcesManager m_graphics;
    System::CCriticalSection m_lock;
};

} // namespace Vesk::GUI
