/*
 * Turns a font description into a native font and back. A CFont listens to its description: a
 * change only marks the native font as stale, and GetNativeFont releases and rebuilds it at the
 * next request. SetNativeFont goes the other way and fills the description from the font handed
 * in.
 */
#include "framework/graphics/CFont.h"

namespace Vesk::Graphics {

NativeFontRef CreateNativeFont(const IFontDescription& description)
{
    int size = description.GetSize();
    // Pixel sizes are converted to points, so 16 becomes 12; a size of 0 is passed on as it is.
    if (description.GetSizeUnit() == kFontSizeInPixels && size != 0)
        size = ToPointSize(size);
    int traits = 0;
    if (description.IsItalic())
        traits |= 1;
    if (description.GetWeight() == 700)
        traits |= 2;
    return CNativeFont::Create(description.GetFaceName(), size, traits);
}

void DescribeNativeFont(NativeFontRef font, IFontDescription& description)
{
    description.SetUnderline(false);
    description.SetStyleFlag(false);
    description.SetQuality(kFontQualityClearType);
    description.SetFaceName("");
    if (!font)
        return;
    description.SetFaceName(font->GetFamilyName());
    // Rounds to whole points: 10.5 becomes 11.
    description.SetSize(static_cast<int>(font->GetSize() + 0.5), kFontSizeInPoints);
    description.SetItalic((font->GetTraits() & 1) != 0);
    description.SetWeight((font->GetTraits() & 2) != 0 ? 700 : 400);
}

CFont::CFont(const IFontDescription& description) : m_description(description)
{
    m_description.GetChangeEvent().AddListener(&m_listener);
}

CFont::CFont(NativeFontRef font)
{
    m_description.GetChangeEvent().AddListener(&m_listener);
    SetNativeFont(font);
}

CFont::~CFont()
{
    m_description.GetChangeEvent().RemoveListenerRef(m_listener);
    if (m_font)
        m_font->Release();
}

double CFont::GetSizeIn(void* /*context*/)
{
    NativeFontRef font = GetNativeFont();
    return font ? font->GetSize() : 0.0;
}

IFont* CFont::Clone() const
{
    return new CFont(m_description);
}

NativeFontRef CFont::GetNativeFont()
{
    if (m_rebuild) {
        if (m_font)
            m_font->Release();
        m_font = CreateNativeFont(m_description);
        m_rebuild = false;
    }
    return m_font;
}

NativeFontRef CFont::GetNativeFont() const
{
    return const_cast<CFont*>(this)->GetNativeFont();
}

void CFont::SetNativeFont(NativeFontRef font)
{
    if (m_font)
        m_font->Release();
    m_font = font;
    if (font)
        DescribeNativeFont(font, m_description);
    else
        m_description.Reset();
    // Has to come last: filling the description notifies the listener, which sets m_rebuild, and
    // the next request would then replace the font just taken over.
    m_rebuild = false;
}

NativeFontRef CFont::DetachNativeFont()
{
    NativeFontRef font = GetNativeFont();
    // m_rebuild stays false, so GetNativeFont returns null from here until the description changes
    // or another font is set.
    m_font = nullptr;
    return font;
}

} // namespace Vesk::Graphics
