#include "framework/gui/CWidgetRecursiveDrawer.h"
#include "framework/graphics/DrawingFunctions.h"
#include "framework/graphics/IDrawSurface.h"
#include "framework/gui/CWidgetBase.h"
#include "framework/gui/native/CNativeView.h"
#include <cmath>

namespace Vesk::GUI {

namespace {

// A view tree deeper than this is not drawn further down.
constexpr int kMaxDrawDepth = 256;

void DrawViewTree(Native::CNativeView& view, Graphics::IDrawSurface& surface, int depth)
{
    auto* widget = dynamic_cast<CWidgetBase*>(CWidgetRoot::FromView(&view));
    Graphics::I2DDrawer* drawer = widget ? widget->GetDrawer() : nullptr;
    // Views the framework does not draw have nothing to render here.
    if (!drawer || depth > kMaxDrawDepth)
        return;
    drawer->SetOpacity(widget->GetOpacity());
    drawer->Draw(surface);
    for (Native::CNativeView* subview : view.GetSubviews()) {
        if (subview->IsHidden())
            continue;
        const int x = static_cast<int>(std::lround(subview->GetFrame().x));
        const int y = static_cast<int>(std::lround(subview->GetTopInSuperview()));
        surface.SaveState();
        Graphics::ClipRectangle(surface, {x, y, static_cast<int>(std::lround(subview->GetFrame().width)),
                                          static_cast<int>(std::lround(subview->GetFrame().height))});
        if (!Graphics::IsClipEmpty(surface)) {
            surface.GetTransform().Translate(x, y);
            DrawViewTree(*subview, surface, depth + 1);
        }
        surface.RestoreState();
    }
}

} // namespace

void CWidgetRecursiveDrawer::Draw(Graphics::IDrawSurface& surface)
{
    if (auto* view = static_cast<Native::CNativeView*>(m_widget.GetNativeHandle()))
        DrawViewTree(*view, surface, 0);
}

bool CWidgetRecursiveDrawer::HitTest(const Core::C2DPoint& point)
{
    return m_widget.HitTest(point);
}

} // namespace Vesk::GUI
