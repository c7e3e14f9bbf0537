#pragma once
// What a resting pointer reads: the tooltip the views under a point of the screen give, and the
// texts drawn under a light widget that their boxes cut (shortened, or wider than the box) without
// a tooltip at their place that holds the whole text. Main thread.
#include <memory>
#include <string>

#include "framework/graphics/CTextDrawer.h"
#include "framework/gui/light/ILightWidget.h"
#include "framework/gui/native/CNativeView.h"
#include "tests/support/gui/FindLightWidget.h"

namespace Vesk::TestSupport {

// The deepest view holding the point answers; null for none.
inline const char* ToolTipAtScreen(GUI::Native::CNativeView& view, double x, double y)
{
    for (auto it = view.GetSubviews().rbegin(); it != view.GetSubviews().rend(); ++it) {
        if (const char* text = ToolTipAtScreen(**it, x, y))
            return text;
    }
    double localX = x, localY = y;
    view.FromScreen(localX, localY);
    const auto frame = view.GetFrame();
    if (localX < 0 || localY < 0 || localX >= frame.width || localY >= frame.height)
        return nullptr;
    return view.ToolTipAt(localX, localY);
}

// One line per text under the widget (shown on the screen, drawn at least once) that is cut and
// whose tooltip, asked of the view at its centre, does not hold it whole; counts the cut ones.
inline std::string CutTextsWithoutTheirTooltip(GUI::ILightWidget& widget, GUI::Native::CNativeView& view, int& cut, int depth = 0)
{
    if (!widget.IsVisibleOnScreen() || depth > 64)
        return {};
    std::string found;
    if (auto* drawer = dynamic_cast<Graphics::CTextDrawer*>(&widget.GetGraphics())) {
        const std::string text = drawer->GetText();
        if (!text.empty() && drawer->WasCut()) {
            ++cut;
            const Core::C2DPoint centre = ScreenCentre(widget);
            const char* tip = ToolTipAtScreen(view, centre.x, centre.y);
            if (tip == nullptr || std::string(tip).find(text) == std::string::npos)
                found += "\"" + text + "\" at " + std::to_string(centre.x) + "," + std::to_string(centre.y) +
                         " (tooltip: " + (tip != nullptr ? tip : "none") + ")\n";
        }
    }
    std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget>> children(widget.CreateChildIterator());
    if (children == nullptr)
        return found;
    for (children->First(); !children->IsEnd(); children->Next())
        found += CutTextsWithoutTheirTooltip(children->GetValue(), view, cut, depth + 1);
    return found;
}

} // namespace Vesk::TestSupport
