#include "framework/gui/dialogs/CColorSwatch.h"
#include "framework/graphics/IDrawSurface.h"

namespace Vesk::GUI::Dialogs {

CColorSwatch::~CColorSwatch()
{
    Destroy();
}

void CColorSwatch::SetSize(const Core::C2DSize& size)
{
    m_fill.SetSize(size);
    CWidget::SetSize(size);
}

void CColorSwatch::SetColor(const Core::CColor& color)
{
    m_fill.color = color;
    InvalidateAll();
}

void CColorSwatch::CFill::Draw(Graphics::IDrawSurface& surface)
{
    const Core::C2DSize size = GetSize();
    surface.GetSource().SetRGB(color.GetR(), color.GetG(), color.GetB());
    surface.GetPath().Rectangle(0, 0, size.width, size.height);
    surface.FillPath();
}

} // namespace Vesk::GUI::Dialogs
