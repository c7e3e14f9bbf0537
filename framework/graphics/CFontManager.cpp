/*
 * Shares native fonts among users by description. AcquireFont looks first among the fonts in use,
 * then among the resting ones, and builds a font only when both fail; ReleaseFont puts a font to
 * rest when its last user goes. TakeResting and Rest take no lock themselves and rely on their
 * callers holding m_lock.
 */
#include "framework/graphics/CFontManager.h"

#include "framework/graphics/CFont.h"
#include "framework/graphics/Fonts.h"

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
    LetRestingGo();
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
    auto entry = std::make_unique<Entry>();
    entry->font = TakeResting(key);
    // The temporary CFont only does the building; detaching takes the reference out, so its
    // destructor does not release the font. A null result is stored and counted like any other.
    if (entry->font == nullptr) {
        CFont temporary(key);
        entry->font = temporary.DetachNativeFont();
    }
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
    // Keeps the erased entry alive until the function returns, since its count and font are still
    // read after the erase.
    std::unique_ptr<Entry> removed;
    Entry* entry = found->second.get();
    if (entry->useCount.load(std::memory_order_seq_cst) == 1) {
        removed = std::move(found->second);
        m_fonts.erase(found);
    }
    // The entry's reference moves to the resting list without a Release. Null fonts are not put to
    // rest, so LetRestingGo can release each one unchecked.
    if (entry->useCount.fetch_sub(1, std::memory_order_seq_cst) == 1 && entry->ownsFont && entry->font)
        Rest(key, entry->font);
}

NativeFontRef CFontManager::TakeResting(const CFontDescription& key)
{
    if (m_restingGeneration != GetFontFilesGeneration())
        LetRestingGo();
    for (auto resting = m_resting.begin(); resting != m_resting.end(); ++resting) {
        if (CFontDescription::KeyEquals(resting->first, key)) {
            // The list's reference passes to the caller's new entry, hence no Release here.
            NativeFontRef font = resting->second;
            m_resting.erase(resting);
            return font;
        }
    }
    return nullptr;
}

void CFontManager::Rest(const CFontDescription& key, NativeFontRef font)
{
    if (m_restingGeneration != GetFontFilesGeneration())
        LetRestingGo();
    m_restingGeneration = GetFontFilesGeneration();
    // With 16 fonts resting, the next one pushes out the front, which has rested longest.
    if (m_resting.size() >= kRestingFonts) {
        m_resting.front().second->Release();
        m_resting.erase(m_resting.begin());
    }
    m_resting.emplace_back(key, font);
}

void CFontManager::LetRestingGo()
{
    for (auto& [key, font] : m_resting)
        font->Release();
    m_resting.clear();
}

int CFontManager::GetUseCount(const IFontDescription& description)
{
    std::lock_guard guard(m_lock);
    auto found = m_fonts.find(CFontDescription(description));
    return found == m_fonts.end() ? 0 : found->second->useCount.load(std::memory_order_seq_cst);
}

} // namespace Vesk::Graphics
