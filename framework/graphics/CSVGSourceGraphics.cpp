/*
 * Builds an svg document from attributes, inner text, size, scale and margins, and has an inner
 * graphics draw the parsed image. Setters store a value and mark the image as stale; drawing, hit
 * tests and the other queries call RebuildImage first, which parses again if the mark is set.
 * FitToContent goes the other way: it parses without a size and derives the graphics' size from
 * the image.
 */
#include "framework/graphics/CSVGSourceGraphics.h"

#include "framework/core/containers/IConstValueIterator.h"
#include "framework/core/coreutilities/XmlTextEscaping.h"
#include "framework/graphics/CNanoSVGImage.h"
#include "framework/graphics/IDrawSurface.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace Vesk::Graphics {

namespace {

int RoundHalfAway(double v)
{
    // The cast cuts toward zero, so half is added away from zero first: 2.5 gives 3 and -2.5 gives
    // -3.
    return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5);
}

std::string Fixed(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", v);
    return buffer;
}

std::string Escaped(const char* text)
{
    std::unique_ptr<char[]> escaped(CoreUtilities::EscapeXmlText(text));
    return escaped ? escaped.get() : "";
}

} // namespace

template <class T>
void CSVGSourceGraphics::SetValue(T& member, const T& value)
{
    // Setting an equal value costs no new parse and no redraw.
    if (member == value)
        return;
    member = value;
    Changed();
}

void CSVGSourceGraphics::Changed()
{
    m_rebuildNeeded = true;
    InvalidateAll();
}

void CSVGSourceGraphics::SetSource(const char* innerText, const Containers::IConstNamedAttributes& attributes)
{
    m_attributes = attributes;
    m_innerText = innerText ? innerText : "";
    Changed();
}

void CSVGSourceGraphics::SetInnerSVG(const char* text)
{
    m_innerText = text ? text : "";
    Changed();
}

void CSVGSourceGraphics::SetScale(double scale)
{
    SetValue(m_scale, scale);
}

void CSVGSourceGraphics::SetCurrentColor(const Core::CColor& color)
{
    // Alpha is not compared, so a colour that differs in alpha alone is ignored.
    if (color.r == m_currentColor.r && color.g == m_currentColor.g && color.b == m_currentColor.b)
        return;
    m_currentColor = color;
    Changed();
}

std::uint32_t CSVGSourceGraphics::GetCurrentColor() const
{
    // Red is the low byte: r 0x12, g 0x34, b 0x56 give 0x563412.
    return std::uint32_t{m_currentColor.b} << 16 | std::uint32_t{m_currentColor.g} << 8 | m_currentColor.r;
}

void CSVGSourceGraphics::SetHorizontalMargin(double margin)
{
    SetValue(m_horizontalMargin, margin);
}

void CSVGSourceGraphics::SetVerticalMargin(double margin)
{
    SetValue(m_verticalMargin, margin);
}

void CSVGSourceGraphics::SetSize(const Core::C2DSize& size)
{
    if (!size.Differs(GetSize())) {
        C2DGraphicsBase::SetSize(size);
        return;
    }
    m_rebuildNeeded = true;
    // The inner graphics gets what the margins leave, never below 0: width 210 with a margin of 5
    // gives 200, width 8 gives 0.
    m_inner.SetSize(Core::C2DSize(std::max(size.width - RoundHalfAway(2 * m_horizontalMargin), 0),
                                  std::max(size.height - RoundHalfAway(2 * m_verticalMargin), 0)));
    C2DGraphicsBase::SetSize(size);
    InvalidateAll();
}

std::string CSVGSourceGraphics::WriteDocument(bool withSize) const
{
    std::string text = "<svg";
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(m_attributes.NewNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(m_attributes.NewValuesIterator());
    // Names and values come from two iterators that must advance together to stay paired.
    for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
        text += std::string(" ") + names->GetValue() + "=\"" + Escaped(values->GetValue()) + "\"";
    if (withSize) {
        double w = 0;
        double h = 0;
        if (m_scale > 0) {
            // Converts back to document units, undoing margins and scale: width 210, margin 5 and
            // scale 2 give 210 / 2 - 10 / 2 = 100, which the inner graphics then draws 200 wide. A
            // scale of 0 or less skips the division and writes 0.
            w = GetSize().width / m_scale - 2 * m_horizontalMargin / m_scale;
            h = GetSize().height / m_scale - 2 * m_verticalMargin / m_scale;
        }
        text += " width=\"" + Fixed(w) + "\" height=\"" + Fixed(h) + "\"";
        // A view box among the attributes wins over the derived one.
        if (!m_attributes.GetValue("viewBox"))
            text += " viewBox=\"0 0 " + Fixed(w) + " " + Fixed(h) + "\"";
    }
    text += ">\n" + m_innerText + "</svg>\n";
    return text;
}

void CSVGSourceGraphics::RebuildImage(bool withSize)
{
    if (!m_rebuildNeeded)
        return;
    std::string const document = WriteDocument(withSize);
    // Text that cannot be parsed yields a null image, and the inner graphics then draws nothing.
    m_inner.SetImage(CNanoSVGImage::LoadFromText(document.c_str(), m_currentColor), true);
    InvalidateAll();
    // Cleared after a failed parse too, so bad text is not parsed again at every draw.
    m_rebuildNeeded = false;
}

void CSVGSourceGraphics::Draw(IDrawSurface& surface)
{
    RebuildImage(true);
    // The translation stays on the surface after the call.
    surface.GetTransform().Translate(m_horizontalMargin, m_verticalMargin);
    m_inner.Draw(surface);
}

bool CSVGSourceGraphics::HitTest(const Core::C2DPoint& point)
{
    RebuildImage(true);
    // The margin is rounded for the test: 2.5 shifts the point by 3.
    Core::C2DPoint const shifted(point.x - RoundHalfAway(m_horizontalMargin), point.y - RoundHalfAway(m_verticalMargin));
    return m_inner.HitTest(shifted);
}

bool CSVGSourceGraphics::SetOpacity(double /*opacity*/)
{
    RebuildImage(true);
    return false;
}

bool CSVGSourceGraphics::IsTransparent()
{
    RebuildImage(true);
    return m_inner.IsTransparent();
}

void CSVGSourceGraphics::FitToContent()
{
    // Without the written size the image reports the size that the source itself gives.
    RebuildImage(false);
    const IConstSVGImage* image = m_inner.GetImage();
    int const w = image ? RoundHalfAway(image->GetWidth()) : 0;
    int const h = image ? RoundHalfAway(image->GetHeight()) : 0;
    m_inner.SetSize(Core::C2DSize(w, h));
    // With an image width of 100, scale 2 and margin 5 the new width is 200 + 10 = 210. If the
    // size changes, SetSize marks the image stale, and the next draw parses the document with its
    // size.
    SetSize(Core::C2DSize(RoundHalfAway(w * m_scale) + RoundHalfAway(2 * m_horizontalMargin),
                          RoundHalfAway(h * m_scale) + RoundHalfAway(2 * m_verticalMargin)));
}

} // namespace Vesk::Graphics
