#pragma once
// The axis of a row or a column, so that one piece of code lays out both: the main axis runs along
// the children (x for a row, y for a column), the cross axis across them. Private to the group.
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/LayoutRounding.h"

namespace Vesk::Layout {

class CGroupLayoutCell::CAxis {
public:
    explicit CAxis(bool horizontal) : m_horizontal(horizontal) {}

    [[nodiscard]] bool IsHorizontal() const { return m_horizontal; }
    [[nodiscard]] int Main(const Core::C2DSize& size) const { return m_horizontal ? size.width : size.height; }
    [[nodiscard]] int Cross(const Core::C2DSize& size) const { return m_horizontal ? size.height : size.width; }
    [[nodiscard]] int& Main(Core::C2DSize& size) const { return m_horizontal ? size.width : size.height; }
    [[nodiscard]] Core::C2DSize Size(int main, int cross) const
    {
        return m_horizontal ? Core::C2DSize{main, cross} : Core::C2DSize{cross, main};
    }
    [[nodiscard]] Core::C2DPoint Point(int main, int cross) const
    {
        return m_horizontal ? Core::C2DPoint{main, cross} : Core::C2DPoint{cross, main};
    }

    [[nodiscard]] bool IsMainPositionSet(const CLayoutOptions& options) const
    {
        return m_horizontal ? options.IsHPositionSet() : options.IsVPositionSet();
    }
    [[nodiscard]] int GetMainPosition(const CLayoutOptions& options) const
    {
        return m_horizontal ? options.GetHPosition() : options.GetVPosition();
    }
    [[nodiscard]] bool IsCrossPositionSet(const CLayoutOptions& options) const
    {
        return m_horizontal ? options.IsVPositionSet() : options.IsHPositionSet();
    }
    [[nodiscard]] int GetCrossPosition(const CLayoutOptions& options) const
    {
        return m_horizontal ? options.GetVPosition() : options.GetHPosition();
    }
    // 0 start, 1 centre, 2 end, across the line.
    [[nodiscard]] int GetCrossAlign(const CLayoutOptions& options) const
    {
        return m_horizontal ? options.GetVAlign() : options.GetHAlign();
    }
    [[nodiscard]] int GetMainMargin(const CBaseGroupLayoutCell& cell) const
    {
        return m_horizontal ? cell.GetHMargin() : cell.GetVMargin();
    }
    [[nodiscard]] int GetCrossMargin(const CBaseGroupLayoutCell& cell) const
    {
        return m_horizontal ? cell.GetVMargin() : cell.GetHMargin();
    }
    // The internal alignment along the main axis, 0 start, 1 centre, 2 end.
    [[nodiscard]] int GetInternalMainAlign(const CBaseGroupLayoutCell& cell) const
    {
        return m_horizontal ? static_cast<int>(cell.GetInternalHAlign()) : static_cast<int>(cell.GetInternalVAlign());
    }

private:
    bool m_horizontal;
};

// The gaps between the children of a line: the effective spacing with its fraction carried from
// gap to gap, each gap rounded.
class CSpacingSteps {
public:
    explicit CSpacingSteps(double spacing) : m_spacing(spacing) {}
    [[nodiscard]] int Next()
    {
        const double step = m_fraction + m_spacing;
        const int rounded = RoundToInt(step);
        m_fraction = step - rounded;
        return rounded;
    }

private:
    double m_spacing;
    double m_fraction = 0.0;
};

} // namespace Vesk::Layout
