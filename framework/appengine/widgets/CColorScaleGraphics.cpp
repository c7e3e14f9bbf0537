/*
 * Paints a colour scale by turning positions along one axis into parameter values and those into
 * gradient colours. Draw fills a strip of cells one pixel thick and stretches it over the widget,
 * and it recomputes the strip on each call. Changes of colour, direction or value mapping
 * therefore just invalidate the widget.
 */
#include "framework/appengine/widgets/CColorScaleGraphics.h"

#include <algorithm>
#include <cmath>

#include "framework/appengine/widgets/GraphPositions.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::DataModel::GUIWidgets {

CColorScaleGraphics::CColorScaleGraphics(Controls::CParamViewerConfig& config) : m_config(config)
{
    m_listeners.Add(config.GetMappingChangedEvent(), [this] { InvalidateAll(); });
}

CColorScaleGraphics::~CColorScaleGraphics() = default;

bool CColorScaleGraphics::SetOpacity(double opacity)
{
    m_opacity = opacity;
    return true;
}

void CColorScaleGraphics::SetLowColor(const Core::CColor& color)
{
    m_gradient.SetLowColor(color);
    InvalidateAll();
}

void CColorScaleGraphics::SetHighColor(const Core::CColor& color)
{
    m_gradient.SetHighColor(color);
    InvalidateAll();
}

void CColorScaleGraphics::SetVertical(bool vertical)
{
    if (vertical == m_vertical)
        return;
    m_vertical = vertical;
    InvalidateAll();
}

void CColorScaleGraphics::Draw(Graphics::IDrawSurface& surface)
{
    const Objects::IConstParamInfo* info = m_config.GetParamInfo();
    const Core::C2DSize size = GetSize();
    if (info == nullptr || size.width < 1 || size.height < 1)
        return;
    int colors = m_vertical ? size.height : size.width;
    const double count = m_config.GetVisiblePositionsCount();
    // A negative count means the axis has no fixed positions, and there is one colour per pixel;
    // otherwise the count is rounded to whole positions.
    if (count >= 0.0)
        colors = CountOf(count + 0.5);
    // The loop divides by colors - 1, so a single position draws nothing.
    if (colors <= 1)
        return;
    // Rounded to nearest: an opacity of 0.5 becomes 128.
    const auto alpha = static_cast<std::uint8_t>(std::clamp(std::trunc(m_opacity * 255.0 + 0.5), 0.0, 255.0));
    const double min = info->GetMin();
    const double max = info->GetMax();
    if (m_vertical)
        m_cells.SetCellCount(1, colors);
    else
        m_cells.SetCellCount(colors, 1);
    // A strip beyond the graphics layer's pixel cap has no picture and is not computed.
    if (m_cells.GetSize().width == 0)
        return;
    for (int i = 0; i < colors; ++i) {
        const double position = static_cast<double>(i) / (colors - 1);
        const double value = m_config.PositionToValue(position);
        // An empty range would divide by zero; the plain difference is used instead and clamped
        // below.
        const double t = max != min ? (value - min) / (max - min) : value - min;
        const Core::CColor color = m_gradient.GetColorAt(std::clamp(t, 0.0, 1.0));
        if (m_vertical)
            m_cells.SetCell(0, colors - 1 - i, color, alpha);
        else
            m_cells.SetCell(i, 0, color, alpha);
    }
    const Core::C2DRectangle source(0, 0, m_vertical ? 1 : colors, m_vertical ? colors : 1);
    // Opacity is already in the alpha of the cells; passing it here as well would apply it twice.
    m_cells.Draw(surface, source, {0, 0, size.width, size.height}, 1.0);
}

} // namespace Vesk::DataModel::GUIWidgets
