/*
 * Samples two model curves in step and draws the resulting 3D curve in two passes, first the line
 * segments, then the ribbon. DrawObject fixes the ranges and the count once per frame and hands
 * them to both passes, which compute their vertices separately through VertexAt, so the default
 * 1024 positions cost 2048 evaluations of each curve. The two viewers share one invalidation
 * command.
 */
#include "framework/appengine/widgets/C3DXYZCurves.h"

#include <GL/gl.h>

namespace Vesk::DataModel::GUIWidgets {

C3DXYZCurves::C3DXYZCurves()
{
    m_xViewer.GetChangedEvent().AddListenerRef(InvalidateCommand());
    m_yViewer.GetChangedEvent().AddListenerRef(InvalidateCommand());
}

C3DXYZCurves::~C3DXYZCurves()
{
    m_xViewer.GetChangedEvent().RemoveListenerRef(InvalidateCommand());
    m_yViewer.GetChangedEvent().RemoveListenerRef(InvalidateCommand());
}

void C3DXYZCurves::SetColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    const std::array<std::uint8_t, 3> color{red, green, blue};
    if (color == m_color)
        return;
    m_color = color;
    Invalidate();
}

void C3DXYZCurves::SetPositionsCount(std::int32_t count)
{
    if (count == m_positionsCount)
        return;
    m_positionsCount = count;
    Invalidate();
}

void C3DXYZCurves::DrawObject()
{
    // This check also protects VertexAt, which divides by the count less one.
    if (m_positionsCount <= 1)
        return;
    const SSampling sampling = BeginSampling();
    DrawLines(sampling);
    DrawRibbon(sampling);
}

C3DXYZCurves::SSampling C3DXYZCurves::BeginSampling() const
{
    // Both ranges come from X axes, the second from the y curve's own X axis, since each curve is
    // evaluated along its X axis.
    const Controls::CParamViewerConfig& xAxis = m_xViewer.GetXViewerConfig();
    const Controls::CParamViewerConfig& yAxis = m_yViewer.GetXViewerConfig();
    return {xAxis.GetRangeStartPosition(false), xAxis.GetRangeEndPosition(false), yAxis.GetRangeStartPosition(false),
            yAxis.GetRangeEndPosition(false), m_positionsCount};
}

C3DXYZCurves::Vertex C3DXYZCurves::VertexAt(const SSampling& s, std::int32_t i) const
{
    // Sample 0 lies on the start and sample n - 1 on the end of each range. With n = 5, an x range
    // of 0 to 1 and a y range of 0 to 0.5, sample 2 has px = 0.5, py = 0.25 and the third
    // coordinate 0.375.
    const double px = s.xs + i * (s.xe - s.xs) / (s.n - 1);
    const double py = s.ys + i * (s.ye - s.ys) / (s.n - 1);
    return {static_cast<float>(m_xViewer.GetYPositionAt(false, px)), static_cast<float>(m_yViewer.GetYPositionAt(false, py)),
            static_cast<float>((px + py) / 2.0)};
}

void C3DXYZCurves::DrawLines(const SSampling& sampling)
{
    IImmediateGL& gl = GL();
    gl.Color(m_color[0] / 255.0F, m_color[1] / 255.0F, m_color[2] / 255.0F, GetOpacity());
    gl.Begin(GL_LINES);
    // GL_LINES takes separate pairs, so inner samples are sent twice, as the end of one segment
    // and the start of the next; n samples give n - 1 segments. Carrying the previous vertex
    // avoids evaluating it again.
    Vertex previous = VertexAt(sampling, 0);
    for (std::int32_t i = 1; i < sampling.n; ++i) {
        const Vertex v = VertexAt(sampling, i);
        gl.Vertex(previous[0], previous[1], previous[2]);
        gl.Vertex(v[0], v[1], v[2]);
        previous = v;
    }
    gl.End();
}

void C3DXYZCurves::DrawRibbon(const SSampling& sampling)
{
    IImmediateGL& gl = GL();
    // These are the default positions of the two value axes. They stay fixed along the ribbon, so
    // its base is a straight line that varies only in the third coordinate.
    const auto qx = static_cast<float>(m_xViewer.GetYViewerConfig().GetDefaultPosition(false));
    const auto qy = static_cast<float>(m_yViewer.GetYViewerConfig().GetDefaultPosition(false));
    gl.Color(m_color[0] / 255.0F, m_color[1] / 255.0F, m_color[2] / 255.0F, GetOpacity() / 2.0F);
    gl.Begin(GL_QUADS);
    Vertex a = VertexAt(sampling, 0);
    for (std::int32_t i = 1; i < sampling.n; ++i) {
        const Vertex b = VertexAt(sampling, i);
        // The order is base, curve, curve, base, round the quad's edge, so that its sides do not
        // cross.
        gl.Vertex(qx, qy, a[2]);
        gl.Vertex(a[0], a[1], a[2]);
        gl.Vertex(b[0], b[1], b[2]);
        gl.Vertex(qx, qy, b[2]);
        a = b;
    }
    gl.End();
}

} // namespace Vesk::DataModel::GUIWidgets
