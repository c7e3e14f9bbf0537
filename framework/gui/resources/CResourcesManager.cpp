/*
 * Serves named cursors from a cache and passes memory releases on to the graphic resources
 * manager. The first request for a name loads the cursor and later ones clone the cached handle.
 * One lock covers lookup, loading and insertion, so two threads asking for the same name do not
 * both load it.
 */
#include "framework/gui/resources/CResourcesManager.h"
#include "framework/graphics/Fonts.h"
#include "framework/gui/CCursor.h"
#include "framework/gui/native/CursorResources.h"
#include <cstdint>
#include <mutex>

namespace Vesk::GUI {

std::size_t CResourcesManager::NameHash::operator()(const std::string& name) const noexcept
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : name) {
        // Without the cast, bytes above 127 could be sign-extended and change the upper bits of
        // the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return static_cast<std::size_t>(hash);
}

CResourcesManager::~CResourcesManager()
{
    ReleaseResources(true);
}

IResourcesManager& CResourcesManager::GetInstance()
{
    static CResourcesManager instance;
    return instance;
}

Graphics::CFontManager& CResourcesManager::GetFontManager()
{
    return Graphics::GetFontManager();
}

Native::CNativeCursor* CResourcesManager::LoadCursor(const char* name)
{
    return Native::LoadCursorFromResource(name);
}

ICursor* CResourcesManager::GetCursor(const char* name)
{
    if (!name || !*name)
        return nullptr;
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    if (const auto found = m_cursors.find(name); found != m_cursors.end())
        return found->second->Clone();
    Native::CNativeCursor* native = LoadCursor(name);
    // Failures are not remembered, so the next request tries to load again.
    if (!native)
        return nullptr;
    auto* cursor = new CCursor(native);
    // The cache owns a clone and the caller owns the original, so either can be deleted first.
    m_cursors.emplace(name, std::unique_ptr<ICursor>(cursor->Clone()));
    return cursor;
}

void CResourcesManager::ReleaseResources(bool all)
{
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    m_graphics.ReleaseResources(all);
    // Cursors go even when all is false; the next request reloads them.
    m_cursors.clear();
}

void CResourcesManager::TrimToMemoryLimit()
{
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    m_graphics.TrimToMemoryLimit();
    m_cursors.clear();
}

std::size_t CResourcesManager::GetCachedCursorCount()
{
    std::lock_guard<System::CCriticalSection> guard(m_lock);
    return m_cursors.size();
}

} // namespace Vesk::GUI
