// The mouse handling of COpenGLWidget: arcball rotation, panning and wheel zoom.
#include "framework/gui/opengl/COpenGLWidget.h"
#include "framework/gui/opengl/RotationMatrix.h"
#include <GL/gl.h>
#include <GL/glu.h>
#include <algorithm>
#include <array>
#include <cmath>

namespace Vesk::GUI::OpenGL {

namespace {

constexpr int kShiftModifier = 1;
constexpr int kControlModifier = 3;
// The change in tz for a wheel delta of 1; Shift selects the fine step.
constexpr float kWheelStep = 0.3F;
constexpr float kFineWheelStep = 0.03F;
constexpr float kNearestZ = 0.0F;
constexpr float kFarthestZ = -10.0F;
// Vectors no longer than this count as zero.
constexpr double kTinyLength = 4.37114e-05;
constexpr double kOneOverPi = 0.3183098861837907;
constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

using Vector = std::array<double, 3>;

double Length(const Vector& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

Vector Cross(const Vector& a, const Vector& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// A window point taken to the plane z = planeZ along its line of sight.
Vector UnprojectToPlane(const Core::C2DPoint& point, double planeZ, const int viewport[4], const double projection[16])
{
    // Depths 0 and 1 give the ends of the line of sight on the near and far planes. With an
    // identity modelview matrix the results are in camera coordinates, the same space as the
    // widget's translation.
    Vector nearPoint{};
    Vector farPoint{};
    const bool ok =
        gluUnProject(point.x, point.y, 0.0, kIdentity, projection, viewport, &nearPoint[0], &nearPoint[1], &nearPoint[2]) ==
            GL_TRUE &&
        gluUnProject(point.x, point.y, 1.0, kIdentity, projection, viewport, &farPoint[0], &farPoint[1], &farPoint[2]) == GL_TRUE;
    // Without a usable line the answer is a fixed point, so a pan whose two ends both fail moves
    // nothing.
    if (!ok || nearPoint[2] == farPoint[2])
        return {0.0, 0.0, planeZ};
    // The fraction of the way from near to far: with near z = -1, far z = -11 and planeZ = -6, t
    // is 0.5.
    const double t = (planeZ - nearPoint[2]) / (farPoint[2] - nearPoint[2]);
    return {nearPoint[0] + t * (farPoint[0] - nearPoint[0]), nearPoint[1] + t * (farPoint[1] - nearPoint[1]), planeZ};
}

// A point on the arcball around the centre (backing pixels), for a view of width x height pixels.
Vector ToSphere(const Core::C2DPoint& point, double centreX, double centreY, int width, int height)
{
    // Half the view's extent is one radius: in a view 101 pixels wide with centre 50, x = 100
    // gives 1. The y factor is negative because window points grow downward. Width and height must
    // be at least 2, or the division is by zero.
    Vector v{(point.x - centreX) * 2.0 / (width - 1), (point.y - centreY) * -2.0 / (height - 1), 0.0};
    const double zz = 1.0 - v[0] * v[0] - v[1] * v[1];
    // A point outside the ball gets z = 0 and is then pulled back to the rim: (1.2, 1.6) has
    // length 2 and becomes (0.6, 0.8, 0).
    v[2] = zz > 0.0 ? std::sqrt(zz) : 0.0;
    const double length = Length(v);
    if (length <= kTinyLength)
        return {0.0, 0.0, 0.0};
    return {v[0] / length, v[1] / length, v[2] / length};
}

} // namespace

COpenGLWidget::CMouseTarget::CMouseTarget(COpenGLWidget& widget, IMouseTarget* wrapped)
    : GUI::CMouseTarget(wrapped), m_widget(widget)
{
}

Core::C2DPoint COpenGLWidget::CMouseTarget::ToBackingPixels(const IMouseEvent& event) const
{
    // Event positions are scaled to backing pixels, the unit of the viewport that they are later
    // unprojected with.
    const double scale = m_widget.GetViewBackingScaleFactor();
    const Core::C2DPoint position = event.GetPosition();
    return {static_cast<int32_t>(std::lround(position.x * scale)), static_cast<int32_t>(std::lround(position.y * scale))};
}

void COpenGLWidget::CMouseTarget::OnLeftButtonDown(const IMouseEvent& event)
{
    m_widget.m_capture.BeginCapture();
    // The first drag event measures its movement from here.
    m_lastPoint = ToBackingPixels(event);
    m_dragging = true;
}

void COpenGLWidget::CMouseTarget::OnLeftButtonUp(const IMouseEvent&)
{
    m_dragging = false;
    m_widget.m_capture.EndCapture();
}

void COpenGLWidget::CMouseTarget::OnRightButtonDown(const IMouseEvent&)
{
    m_widget.m_capture.BeginCapture();
    m_widget.ResetView();
    m_widget.m_capture.EndCapture();
}

void COpenGLWidget::CMouseTarget::OnMouseWheel(const IMouseWheelEvent& event)
{
    m_widget.m_capture.BeginCapture();
    const float step = event.IsModifierDown(kShiftModifier) ? kFineWheelStep : kWheelStep;
    // A positive delta moves the scene away: from -9.9, a delta of 1 gives -10.2, which is clamped
    // to -10. At a limit the value stays the same, so SetTranslationZ neither redraws nor fires.
    const float tz = std::clamp(m_widget.m_tz - static_cast<float>(event.GetDelta()) * step, kFarthestZ, kNearestZ);
    m_widget.SetTranslationZ(tz);
    m_widget.m_capture.EndCapture();
}

bool COpenGLWidget::CMouseTarget::OnMouseDrag(const IMouseEvent& event)
{
    if (!m_dragging)
        return true;
    const Core::C2DPoint point = ToBackingPixels(event);
    const Core::C2DSize size = m_widget.GetViewBackingSize();
    int viewport[4] = {};
    double projection[16] = {};
    // A size below 2 would make ToSphere divide by zero.
    if (size.width >= 2 && size.height >= 2 && m_widget.MakeCurrent()) {
        // The matrices are copied out and the context released before Pan or Rotate, whose setters
        // redraw and fire events.
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        ClearCurrent();
        if (event.IsModifierDown(kControlModifier) || (event.IsButtonDown(0) && event.IsButtonDown(1)))
            Pan(m_lastPoint, point, viewport, projection);
        else
            Rotate(m_lastPoint, point, viewport, projection);
    }
    // Moves on even when this step changed nothing, so each event applies only the movement since
    // the one before.
    m_lastPoint = point;
    return true;
}

void COpenGLWidget::CMouseTarget::Pan(const Core::C2DPoint& from, const Core::C2DPoint& to, const int viewport[4],
                                      const double projection[16])
{
    const double tz = m_widget.m_tz;
    // Both points are taken to the depth of the scene's origin, so the origin shifts by as much as
    // the pointer does at that depth.
    const Vector q = UnprojectToPlane(from, tz, viewport, projection);
    const Vector p = UnprojectToPlane(to, tz, viewport, projection);
    m_widget.SetTranslationX(static_cast<float>(m_widget.m_tx + (p[0] - q[0])));
    // The operands are swapped compared with x: pointer y grows downward but camera y upward, so
    // dragging down lowers ty.
    m_widget.SetTranslationY(static_cast<float>(m_widget.m_ty + (q[1] - p[1])));
}

void COpenGLWidget::CMouseTarget::Rotate(const Core::C2DPoint& from, const Core::C2DPoint& to, const int viewport[4],
                                         const double projection[16])
{
    const Core::C2DSize size = m_widget.GetViewBackingSize();
    double wx = 0.0;
    double wy = 0.0;
    double wz = 0.0;
    // The ball is centred where the scene's origin appears in the view, so a panned scene still
    // turns about itself.
    if (gluProject(m_widget.m_tx, m_widget.m_ty, m_widget.m_tz, kIdentity, projection, viewport, &wx, &wy, &wz) != GL_TRUE)
        return;
    const double centreX = wx;
    // OpenGL counts window y from the bottom: with height 400, wy = 300 becomes 100 from the top.
    const double centreY = size.height - wy;
    const Vector q = ToSphere(from, centreX, centreY, size.width, size.height);
    const Vector p = ToSphere(to, centreX, centreY, size.width, size.height);
    // The turn carries q to p about the axis perpendicular to both. From the centre (0, 0, 1) to
    // the right rim (1, 0, 0) the axis is (0, 1, 0), the dot product 0 and the angle 90 degrees.
    Vector axis = Cross(q, p);
    const double axisLength = Length(axis);
    // Equal or opposite points define no axis, and dividing by this length would spoil the matrix.
    if (axisLength <= kTinyLength)
        return;
    // Rounding can push the product just past 1, where acos gives NaN.
    const double dot = std::clamp(q[0] * p[0] + q[1] * p[1] + q[2] * p[2], -1.0, 1.0);
    const double angle = std::acos(dot) * 180.0 * kOneOverPi;
    for (double& component : axis)
        component /= axisLength;

    float rotation[16];
    BuildRotationMatrix(m_widget.m_rx, m_widget.m_ry, m_widget.m_rz, rotation);
    float turned[16] = {};
    if (!m_widget.MakeCurrent())
        return;
    glMatrixMode(GL_MODELVIEW);
    // The modelview stack serves only as a calculator here; the pop restores what was there. The
    // new turn is multiplied on the left of the stored rotation, so it acts about the camera's
    // axes and not those of the already turned scene.
    glPushMatrix();
    glLoadIdentity();
    glRotatef(static_cast<float>(angle), static_cast<float>(axis[0]), static_cast<float>(axis[1]), static_cast<float>(axis[2]));
    glMultMatrixf(rotation);
    glGetFloatv(GL_MODELVIEW_MATRIX, turned);
    glPopMatrix();
    ClearCurrent();
    float rx = 0.0F;
    float ry = 0.0F;
    float rz = 0.0F;
    // Only the three angles are kept between events, so the combined matrix is taken apart again.
    RotationAnglesFromMatrix(turned, rx, ry, rz);
    m_widget.SetRotationRadians(rx, ry, rz);
}

} // namespace Vesk::GUI::OpenGL
