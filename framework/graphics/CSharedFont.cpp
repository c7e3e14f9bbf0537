/*
 * Borrows a native font for the current description and keeps it while the description's change
 * count stays the same.
 */
#include "framework/graphics/CSharedFont.h"

#include "framework/graphics/CFontManager.h"

namespace Vesk::Graphics {

CSharedFont::CSharedFont(CFontManager& manager) : m_manager(manager) {}

CSharedFont::CSharedFont(CFontManager& manager, const IFontDescription& description)
    : m_description(description), m_manager(manager)
{
}

// The borrowed font is not copied: the copy borrows its own at first use, so each gives back just
// what it took.
CSharedFont::CSharedFont(const CSharedFont& other) : IFont(), m_description(other.m_description), m_manager(other.m_manager) {}

CSharedFont::~CSharedFont()
{
    GiveBack();
}

void CSharedFont::GiveBack() const
{
    // Releases under the key saved at borrowing, since the description may have changed by now.
    // Clearing the flag makes a second call do nothing.
    if (m_borrowed)
        m_manager.ReleaseFont(m_borrowedKey);
    m_borrowed = false;
    m_font = nullptr;
}

double CSharedFont::GetSizeIn(void* /*context*/)
{
    NativeFontRef font = GetNativeFont();
    return font ? font->GetSize() : 0.0;
}

NativeFontRef CSharedFont::GetNativeFont()
{
    if (!m_rebuild && m_borrowedChanges == m_description.GetChangeCount())
        return m_font;
    GiveBack();
    m_font = m_manager.AcquireFont(m_description);
    m_borrowed = true;
    m_borrowedKey = m_description;
    m_borrowedChanges = m_description.GetChangeCount();
    m_rebuild = false;
    return m_font;
}

NativeFontRef CSharedFont::GetNativeFont() const
{
    return const_cast<CSharedFont*>(this)->GetNativeFont();
}

} // namespace Vesk::Graphics
