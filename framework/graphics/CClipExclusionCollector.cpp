#include "framework/graphics/CClipExclusionCollector.h"

#include <array>
#include <cmath>

namespace Vesk::Graphics {

namespace {

using Corners = std::array<cairo_path_data_t, 4>;

// The corners of the closed subpaths of path; false for anything but two closed quadrilaterals.
// Moves between subpaths (cairo adds one after a close) only set the next start.
bool TwoQuadrilaterals(const cairo_path_t& path, std::array<Corners, 2>& quads)
{
    int quad = -1;
    int corner = 0;
    cairo_path_data_t start{};
    for (int i = 0; i < path.num_data; i += path.data[i].header.length) {
        const cairo_path_data_t& data = path.data[i];
        switch (data.header.type) {
        case CAIRO_PATH_MOVE_TO:
            if (corner != 0)
                return false;
            start = path.data[i + 1];
            break;
        case CAIRO_PATH_LINE_TO:
            if (corner == 0) {
                if (++quad >= 2)
                    return false;
                quads[quad][corner++] = start;
            }
            if (corner >= 4)
                return false;
            quads[quad][corner++] = path.data[i + 1];
            break;
        case CAIRO_PATH_CLOSE_PATH:
            if (corner != 4)
                return false;
            start = quads[quad][0];
            corner = 0;
            break;
        default: return false;
        }
    }
    return quad == 1 && corner == 0;
}

// The rectangle corners spans when it starts with a horizontal edge: (x0, y0, dx, dy) with signs.
bool AxisRectangle(const Corners& c, double& x, double& y, double& dx, double& dy)
{
    x = c[0].point.x;
    y = c[0].point.y;
    dx = c[1].point.x - x;
    dy = c[2].point.y - y;
    return c[1].point.y == y && c[2].point.x == c[1].point.x && c[3].point.y == c[2].point.y && c[3].point.x == x && dx != 0 &&
           dy != 0;
}

bool IsWhole(double value)
{
    return std::floor(value) == value && std::fabs(value) < 1e9;
}

} // namespace

CClipExclusionCollector::CClipExclusionCollector(cairo_t* context)
    : CairoDrawSurface(context), m_target(context), m_cut(cairo_region_create())
{
}

CClipExclusionCollector::~CClipExclusionCollector()
{
    cairo_region_destroy(m_cut);
}

void CClipExclusionCollector::ClipWithPath()
{
    if (!GatherCut())
        CairoDrawSurface::ClipWithPath();
}

// An outer rectangle holding the clip and a reversed one inside: the inner one is a cut.
bool CClipExclusionCollector::GatherCut()
{
    cairo_path_t* path = cairo_copy_path(m_target);
    std::array<Corners, 2> quads{};
    const bool shaped = path->status == CAIRO_STATUS_SUCCESS && TwoQuadrilaterals(*path, quads);
    cairo_path_destroy(path);
    double ox = 0, oy = 0, ow = 0, oh = 0, cx = 0, cy = 0, cw = 0, ch = 0;
    if (!shaped || !AxisRectangle(quads[0], ox, oy, ow, oh) || !AxisRectangle(quads[1], cx, cy, cw, ch))
        return false;
    if (ow < 0 || oh < 0 || cw > 0 || ch < 0 || !IsWhole(cx) || !IsWhole(cy) || !IsWhole(cw) || !IsWhole(ch))
        return false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(m_target, &x1, &y1, &x2, &y2);
    if (x1 < ox || y1 < oy || x2 > ox + ow || y2 > oy + oh)
        return false;
    const cairo_rectangle_int_t cut{static_cast<int>(cx + cw), static_cast<int>(cy), static_cast<int>(-cw), static_cast<int>(ch)};
    return cairo_region_union_rectangle(m_cut, &cut) == CAIRO_STATUS_SUCCESS;
}

void CClipExclusionCollector::Apply()
{
    if (cairo_region_is_empty(m_cut))
        return;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(m_target, &x1, &y1, &x2, &y2);
    cairo_new_path(m_target);
    cairo_rectangle(m_target, x1, y1, x2 - x1, y2 - y1);
    // The union's rectangles are disjoint: reversed, each winds once against the outer one.
    const int count = cairo_region_num_rectangles(m_cut);
    for (int i = 0; i < count; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(m_cut, i, &r);
        cairo_rectangle(m_target, r.x + r.width, r.y, -r.width, r.height);
    }
    cairo_set_fill_rule(m_target, CAIRO_FILL_RULE_WINDING);
    cairo_clip(m_target);
    cairo_region_destroy(m_cut);
    m_cut = cairo_region_create();
}

} // namespace Vesk::Graphics
