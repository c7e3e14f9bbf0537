/*
 * Draws by running a command that paints to the current surface, after preparing that surface with
 * font, colour and scale. Two fonts are kept: the one given in pixels and a clone resized by the
 * scale, rebuilt whenever either changes, so that the scaling in Draw brings text back to its
 * pixel size.
 */
#include "framework/appengine/widgets/CScriptCanvasGraphics.h"

#include "framework/graphics/CurrentDrawSurface.h"
#include "framework/graphics/IDrawSurface.h"
#include "framework/graphics/IFontDescription.h"

#include <cmath>

namespace Vesk::DataModel::GUIWidgets {

CScriptCanvasGraphics::CScriptCanvasGraphics() = default;

CScriptCanvasGraphics::~CScriptCanvasGraphics() = default;

void CScriptCanvasGraphics::SetScale(double scale)
{
    // Zero, negative, infinite and NaN scales become 1, because the scale is a divisor in
    // RebuildDrawFont.
    m_scale = scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
    RebuildDrawFont();
}

void CScriptCanvasGraphics::SetTextColor(const Core::CColor& color)
{
    if (color.r == m_textColor.r && color.g == m_textColor.g && color.b == m_textColor.b)
        return;
    m_textColor = color;
    InvalidateAll();
}

void CScriptCanvasGraphics::SetFont(const Graphics::IFont& font)
{
    m_font.reset(font.Clone());
    RebuildDrawFont();
    InvalidateAll();
}

void CScriptCanvasGraphics::RebuildDrawFont()
{
    if (m_font == nullptr) {
        m_drawFont.reset();
        return;
    }
    m_drawFont.reset(m_font->Clone());
    Graphics::IFontDescription& description = m_drawFont->GetDescription();
    // A size of 24 at scale 2 is selected as 12 and drawn at 24; 15 gives 7.5, which rounds to 8.
    description.SetSize(static_cast<int>(std::lround(description.GetSize() / m_scale)), description.GetSizeUnit());
}

void CScriptCanvasGraphics::Draw(Graphics::IDrawSurface& surface)
{
    if (m_command == nullptr)
        return;
    surface.SaveState();
    if (m_drawFont != nullptr)
        surface.GetFont().SetFont(m_drawFont.get());
    surface.GetSource().SetRGB(m_textColor.GetR(), m_textColor.GetG(), m_textColor.GetB());
    surface.GetTransform().Scale(m_scale, m_scale);
    // The previous surface is put back afterwards, so a draw nested in another one leaves the
    // outer surface current.
    Graphics::IDrawSurface* previous = Graphics::SetCurrentDrawSurface(&surface);
    m_command->Execute();
    (void)Graphics::SetCurrentDrawSurface(previous);
    surface.RestoreState();
}

} // namespace Vesk::DataModel::GUIWidgets
