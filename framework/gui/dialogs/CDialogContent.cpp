#include "framework/gui/dialogs/CDialogContent.h"
#include "framework/graphics/IDrawSurface.h"
#include "framework/gui/native/GUIUtilities.h"

namespace Vesk::GUI::Dialogs {

CDialogContent::CDialogContent() = default;

CDialogContent::~CDialogContent()
{
    Destroy();
}

void CDialogContent::SetSize(const Core::C2DSize& size)
{
    m_background.SetSize(size);
    CWidget::SetSize(size);
}

void CDialogContent::CBackground::Draw(Graphics::IDrawSurface& surface)
{
    const uint32_t color = GetSystemColor(2);
    const Core::C2DSize size = GetSize();
    surface.GetSource().SetRGB((color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0);
    surface.GetPath().Rectangle(0, 0, size.width, size.height);
    surface.FillPath();
}

} // namespace Vesk::GUI::Dialogs
