/*
 * Reduces each axis configuration to a start, end, origin and step, then sends two lines for each
 * coordinate on an axis, one in each of the two origin planes that the axis lies in. Nothing is
 * kept between frames: a mapping change just invalidates, and the next draw reads the
 * configurations again.
 */
#include "framework/appengine/widgets/C3DGrid.h"

#include <GL/gl.h>

namespace Vesk::DataModel::GUIWidgets {

C3DGrid::C3DGrid()
{
    for (Controls::CParamViewerConfig& config : m_configs)
        config.GetMappingChangedEvent().AddListenerRef(InvalidateCommand());
}

C3DGrid::~C3DGrid()
{
    for (Controls::CParamViewerConfig& config : m_configs)
        config.GetMappingChangedEvent().RemoveListenerRef(InvalidateCommand());
}

bool C3DGrid::MakeAxis(const Controls::CParamViewerConfig& config, SAxis& axis)
{
    const int stored = config.GetPositionsCount();
    double n = stored <= 0 ? kDefaultPositions : stored;
    if (n <= 1.0)
        return false;
    // A visible count above 1 replaces the stored count for the spacing, so 5 visible positions
    // give a step of 0.25. Either way n is above 1 here, and the division below is by a positive
    // number.
    const double visible = config.GetVisiblePositionsCount();
    if (visible > 1.0)
        n = visible;
    axis = {config.GetRangeStartPosition(false), config.GetRangeEndPosition(false), config.GetDefaultPosition(false),
            1.0 / (n - 1.0)};
    return true;
}

template <class Lines>
void C3DGrid::ForEachCoordinate(const SAxis& a, Lines&& lines)
{
    // The quarter step of tolerance keeps the line at the end when the repeated additions
    // overshoot it slightly. With origin 0.5, step 0.25 and range 0 to 1, this loop gives 0.5,
    // 0.75 and 1.0, and the second gives 0.25 and 0.
    for (double c = a.origin; c < a.end + a.step / 4.0; c += a.step)
        lines(static_cast<float>(c));
    for (double c = a.origin - a.step; c > a.start - a.step / 4.0; c -= a.step)
        lines(static_cast<float>(c));
}

void C3DGrid::Line(float x0, float y0, float z0, float x1, float y1, float z1)
{
    GL().Vertex(x0, y0, z0);
    GL().Vertex(x1, y1, z1);
}

void C3DGrid::DrawObject()
{
    std::array<SAxis, 3> axes{};
    // All axes are checked before Begin, so returning early leaves no open primitive.
    for (size_t i = 0; i < 3; ++i) {
        if (!MakeAxis(m_configs[i], axes[i]))
            return;
    }
    const SAxis& x = axes[0];
    const SAxis& y = axes[1];
    const SAxis& z = axes[2];
    const auto f = [](double value) { return static_cast<float>(value); };
    GL().Color(kLineGrey, kLineGrey, kLineGrey, GetOpacity());
    GL().Begin(GL_LINES);
    ForEachCoordinate(x, [&](float c) {
        Line(c, f(y.start), f(z.origin), c, f(y.end), f(z.origin));
        Line(c, f(y.origin), f(z.start), c, f(y.origin), f(z.end));
    });
    ForEachCoordinate(y, [&](float c) {
        Line(f(x.start), c, f(z.origin), f(x.end), c, f(z.origin));
        Line(f(x.origin), c, f(z.start), f(x.origin), c, f(z.end));
    });
    ForEachCoordinate(z, [&](float c) {
        Line(f(x.origin), f(y.start), c, f(x.origin), f(y.end), c);
        Line(f(x.start), f(y.origin), c, f(x.end), f(y.origin), c);
    });
    GL().End();
}

} // namespace Vesk::DataModel::GUIWidgets
