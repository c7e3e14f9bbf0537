/*
 * Measures, shortens and draws one line of text that follows an observable value. A change of the
 * source's text marks the cached extents dirty, invalidates the drawer and refits its size on the
 * automatic axes. GetTextBoxSize measures again only when the extents are dirty, and Draw can hand
 * the same extents on instead of having the text measured. Draw also records whether it shortened
 * the text, for WasCut to report later.
 */
#include "framework/graphics/CTextDrawer.h"

#include <utility>

#include "framework/core/system/CaseConversion.h"
#include "framework/graphics/DrawTextInBox.h"
#include "framework/graphics/DrawingFunctions.h"
#include "framework/graphics/Fonts.h"
#include "framework/graphics/IDrawSurface.h"
#include "framework/graphics/TextAbbreviation.h"
#include "framework/graphics/TextMeasurement.h"

#include <cmath>

namespace Vesk::Graphics {

namespace {

constexpr const char* kEllipsis = "...";

int TextWidth(IDrawSurface& surface, const std::string& text)
{
    return static_cast<int>(surface.GetFont().GetTextSize(text.c_str(), kTextAsTypographicLine).first + 0.5);
}

} // namespace

CTextDrawer::CTextDrawer(const Core::TIConstValue<const char*>& text, bool autoSize)
    : m_source(text), m_autoWidth(autoSize), m_autoHeight(autoSize)
{
    m_source.GetValueChangedEventProvider().AddListener(&m_listener);
    if (autoSize)
        FitSizeToText();
}

CTextDrawer::~CTextDrawer()
{
    m_source.GetValueChangedEventProvider().RemoveListenerRef(m_listener);
}

bool CTextDrawer::SetOpacity(double opacity)
{
    // An opaque drawer refuses opacity: SetOpacity(0.5) stores 1.0 and returns false.
    m_opacity = m_transparent ? opacity : 1.0;
    return m_transparent;
}

void CTextDrawer::SetBackingScaleFactor(double scale)
{
    if (scale == m_backingScale)
        return;
    m_backingScale = scale;
    m_extentsDirty = true;
    FitSizeToText();
}

IFont& CTextDrawer::Font() const
{
    if (!m_font)
        m_font.reset(GetDefaultFont().Clone());
    return *m_font;
}

void CTextDrawer::SetFont(const IFont& font)
{
    // The clone is made before the old font is deleted, so the drawer's own GetFont() may be
    // passed in.
    m_font.reset(font.Clone());
    m_extentsDirty = true;
    InvalidateAll();
    FitSizeToText();
}

void CTextDrawer::SetTextPlacement(const TextPlacement& placement)
{
    // The extents stay valid here: the placement is applied to them at each GetTextBoxSize, not
    // stored in them.
    m_placement = placement;
    InvalidateAll();
    FitSizeToText();
}

void CTextDrawer::SetTextColor(const Core::CColor& color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    InvalidateAll();
}

void CTextDrawer::SetBackgroundColor(const Core::CColor& color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    InvalidateAll();
}

void CTextDrawer::SetTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    InvalidateAll();
}

void CTextDrawer::SetAutoSizeBoth(bool on)
{
    if (m_autoWidth == on && m_autoHeight == on)
        return;
    m_autoWidth = on;
    m_autoHeight = on;
    if (on)
        FitSizeToText();
}

void CTextDrawer::SetAutoSize(bool width, bool height)
{
    if (m_autoWidth == width && m_autoHeight == height)
        return;
    m_autoWidth = width;
    m_autoHeight = height;
    if (width || height)
        FitSizeToText();
}

void CTextDrawer::SetFitMode(int mode)
{
    if (mode == m_fitMode)
        return;
    m_fitMode = mode;
    InvalidateAll();
}

void CTextDrawer::SetTextTransform(int transform)
{
    if (transform == m_textTransform)
        return;
    m_textTransform = transform;
    m_extentsDirty = true;
    InvalidateAll();
}

std::string CTextDrawer::GetTransformedText() const
{
    const char* text = m_source.GetValue();
    if (!text)
        return {};
    if (m_textTransform != kTextTransformLowercase && m_textTransform != kTextTransformUppercase)
        return text;
    char* converted = m_textTransform == kTextTransformLowercase ? System::ToLowerCase(text) : System::ToUpperCase(text);
    std::string result = converted ? converted : text;
    delete[] converted;
    return result;
}

Core::C2DSize CTextDrawer::GetTextBoxSize()
{
    if (m_extentsDirty) {
        m_extentsDirty = false;
        m_extents = MeasureText(GetTransformedText().c_str(), &Font(), nullptr, m_backingScale);
    }
    return ComputeTextBoxSize(m_extents, m_placement);
}

bool CTextDrawer::WasCut()
{
    // With a fit mode the answer is that of the last Draw, and false before the first one; a new
    // text does not change it until drawn.
    if (m_fitMode != kFitNone)
        return m_shortened;
    return GetTextBoxSize().width > GetSize().width;
}

void CTextDrawer::FitSizeToText()
{
    if (!m_autoWidth && !m_autoHeight)
        return;
    // An axis that is not automatic keeps its present size: with only the width automatic, a 50 x
    // 30 drawer whose text needs 80 x 20 is set to 80 x 30.
    Core::C2DSize size = GetTextBoxSize();
    if (!m_autoWidth)
        size.width = GetSize().width;
    if (!m_autoHeight)
        size.height = GetSize().height;
    SetSize(size);
}

void CTextDrawer::OnTextChanged()
{
    // Marked first, or FitSizeToText would fit the size to the old text's extents.
    m_extentsDirty = true;
    InvalidateAll();
    FitSizeToText();
}

// Cuts whole UTF-8 characters, so that a shortened label stays valid text and is drawn.
std::string CTextDrawer::Shorten(IDrawSurface& surface, const std::string& text) const
{
    int const box = GetSize().width;
    std::string cut = text;
    // The whole text is rounded up, so a width of 100.2 in a box of 100 counts as 101 and is cut.
    int width = static_cast<int>(std::ceil(surface.GetFont().GetTextSize(text.c_str(), kTextAsTypographicLine).first));
    while (width > box && !cut.empty()) {
        if (m_fitMode == kFitAbbreviate) {
            // Each round abbreviates the whole text anew, to one byte less than the last result.
            cut = Abbreviate(text, static_cast<int>(cut.size()) - 1, true);
            width = TextWidth(surface, cut);
            continue;
        }
        // The byte limit may fall inside a character: "aé" has 3 bytes, and a limit of 2 leaves
        // "a".
        cut.resize(Utf8PrefixLength(cut, cut.size() - 1));
        // The ellipsis is measured with each candidate but added only after the loop. If nothing
        // else fits, the ellipsis alone is returned, even for a narrower box.
        width = TextWidth(surface, m_fitMode == kFitEllipsis ? cut + kEllipsis : cut);
    }
    if (cut != text && m_fitMode == kFitEllipsis)
        cut += kEllipsis;
    return cut;
}

void CTextDrawer::Draw(IDrawSurface& surface)
{
    surface.SaveState();
    if (!m_transparent) {
        SetSourceColor(surface, m_backgroundColor, m_opacity);
        surface.Paint();
    }
    SetSourceColor(surface, m_textColor, m_opacity);
    // The font must be on the surface before Shorten, which measures with the surface's font.
    surface.GetFont().SetFont(&Font());
    std::string text = GetTransformedText();
    m_shortened = false;
    if (m_fitMode != kFitNone) {
        std::string shortened = Shorten(surface, text);
        m_shortened = shortened != text;
        text = std::move(shortened);
    }
    const char* source = m_source.GetValue();
    const Geometry::Rectangle<double>* extents = nullptr;
    // The cached extents describe the whole text, so they serve only when neither the case
    // transform nor shortening changed it; otherwise DrawTextInBox gets null.
    if (text == (source ? source : "")) {
        if (m_extentsDirty) {
            m_extents = MeasureText(source, &Font(), &surface, 1.0);
            m_extentsDirty = false;
        }
        extents = &m_extents;
    }
    DrawTextInBox(surface, text.c_str(), Core::C2DRectangle(Core::C2DPoint(0, 0), GetSize()), m_placement, extents);
    surface.RestoreState();
}

} // namespace Vesk::Graphics
