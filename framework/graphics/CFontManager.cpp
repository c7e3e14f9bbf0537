#include "framework/graphics/CFontManager.h"

#include "framework/graphics/CFont.h"

#include <mutex>

namespace Vesk::Graphics {

CFontManager::CFontManager()
{
    m_fonts.max_load_factor(1.0f);
}

CFontManager::~CFontManager()
{
    for (auto& [key, entry] : m_fonts) {
        if (entry->ownsFont && entry->font)
            entry->font->Release();
    }
}

NativeFontRef CFontManager::AcquireFont(const IFontDescription& description)
{
    std::lock_guard guard(m_lock);
    CFontDescription key(description);
    auto found = m_fonts.find(key);
    if (found != m_fonts.end()) {
        found->second->useCount.fetch_add(1, std::memory_order_seq_cst);
        return found->second->font;
    }
    CFont temporary(key);
    auto entry = std::make_unique<Entry>();
    entry->font = temporary.DetachNativeFont();
    NativeFontRef font = entry->font;
    m_fonts.emplace(key, std::move(entry));
    return font;
}

void CFontManager::ReleaseFont(const IFontDescription& description)
{
    std::lock_guard guard(m_lock);
    CFontDescription key(description);
    auto found = m_fonts.find(key);
    if (found == m_fonts.end())
        return;
    std::unique_ptr<Entry> removed;
    Entry* entry = found->second.get();
    if (entry->useCount.load(std::memory_order_seq_cst) == 1) {
        removed = std::move(found->second);
        m_fonts.erase(found);
    }
    if (entry->useCount.fetch_sub(1, std::memory_order_seq_cst) == 1 && entry->ownsFont && entry->font)
        entry->font->Release();
}

int CFontManager::GetUseCount(const IFontDescription& description)
{
    std::lock_guard guard(m_lock);
    auto found = m_fonts.find(CFontDescription(description));
    return found == m_fonts.end() ? 0 : found->second->useCount.load(std::memory_order_seq_cst);
}

} // namespace Vesk::Graphics
