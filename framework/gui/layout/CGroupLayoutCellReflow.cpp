// The placement of a reflowing row or column. The lines are laid out by a temporary tree made for
// the call: a column (for a row) of lines, each line a group of this cell's type holding one
// placeholder of the size of each child; the children then take their placeholders' places.
#include <memory>
#include <vector>

#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CGroupLayoutCellAxis.h"

namespace Vesk::Layout {

namespace {

struct CPlacedChild {
    ILayoutCell* child;
    CGroupLayoutCell* line;
    CGroupLayoutCell* placeholder;
};

} // namespace

void CGroupLayoutCell::PlaceReflowLines(const CAxis& axis)
{
    const bool horizontal = axis.IsHorizontal();
    const std::pair<Core::Align::EHAlign, Core::Align::EVAlign> alignment{GetInternalHAlign(), GetInternalVAlign()};
    CGroupLayoutCell lines(m_size, GetHMargin(), GetVMargin(), horizontal ? GetVMargin() : GetHMargin(),
                           horizontal ? kVertical : kHorizontal);
    lines.SetSize(m_size);
    lines.SetAutoSize(false);
    lines.SetInternalAlignment(alignment);

    const int available = axis.Main(m_size) - 2 * axis.GetMainMargin(*this);
    std::vector<CPlacedChild> placed;
    CGroupLayoutCell* line = nullptr;
    CSpacingSteps steps(m_effectiveSpacing);
    int lineX = 0;
    ForEachElement([&](CLayoutElement& element) {
        ILayoutCell* child = element.child;
        if (!child->IsShown()) {
            child->Arrange({0.0, 0.0}, {0, 0});
            return;
        }
        const Core::C2DSize scaled = GetScaledSize(child);
        auto placeholder = std::make_unique<CGroupLayoutCell>(scaled, 0, 0, 0, kVertical);
        placeholder->SetAutoSize(false);
        if (!line || lineX + axis.Main(scaled) > available) {
            auto next = std::make_unique<CGroupLayoutCell>(axis.Size(available, 0), 0, 0, m_spacing, m_layoutType);
            next->SetSpacingFlex(m_spacingFlex);
            if (horizontal)
                next->SetAutoWidth(false);
            else
                next->SetAutoHeight(false);
            next->SetInternalAlignment(alignment);
            line = next.release();
            lines.InsertChild(line, CLayoutOptions(), 1);
            lineX = 0;
        }
        line->InsertChild(placeholder.get(), element.options, 1);
        placed.push_back({child, line, placeholder.release()});
        const CLayoutOptions& options = element.options;
        lineX = (axis.IsMainPositionSet(options) ? axis.GetMainPosition(options) : lineX) + axis.Main(scaled) + steps.Next();
    });
    lines.Relayout();

    const double scaling = GetEffectiveScaling();
    for (const CPlacedChild& entry : placed) {
        SetScaledSize(entry.child, GetScaledSize(entry.placeholder));
        Core::C2DPoint position = entry.placeholder->GetPosition();
        position.x += entry.line->GetPosition().x;
        position.y += entry.line->GetPosition().y;
        entry.child->Arrange(GetChildOrigin(m_origin, position, scaling), position);
    }
}

} // namespace Vesk::Layout
