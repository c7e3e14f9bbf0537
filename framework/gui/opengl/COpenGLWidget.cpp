/*
 * Holds the translation, rotation and scale of a 3D scene and draws it with fixed-function OpenGL.
 * Changes are stored, the widget is invalidated, and listeners are told where an event exists.
 * SetUpView prepares the viewport, projection and drawing state; RenderScene turns the stored
 * values into the modelview matrix around DrawObjects. Angles are stored in radians, while the
 * single-axis rotation functions take and return degrees.
 */
#include "framework/gui/opengl/COpenGLWidget.h"
#include "framework/gui/opengl/RotationMatrix.h"
#include <GL/gl.h>
#include <GL/glu.h>

namespace Vesk::GUI::OpenGL {

namespace {
constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kOneOverPi = 0.3183098861837907;
constexpr double kFieldOfView = 45.0;
constexpr double kNearPlane = 0.1;
constexpr double kFarPlane = 100.0;
} // namespace

COpenGLWidget::COpenGLWidget() : m_mouseTarget(*this, nullptr) {}

COpenGLWidget::~COpenGLWidget()
{
    // The view goes while SetUpView is still this class's.
    if (GetView())
        Destroy();
}

float COpenGLWidget::ToRadians(float degrees)
{
    return static_cast<float>(degrees * kDegreesToRadians);
}

float COpenGLWidget::ToDegrees(float radians)
{
    return static_cast<float>(radians * 180.0 * kOneOverPi);
}

void COpenGLWidget::SetValue(float& stored, float value, Core::CEventProvider* changed)
{
    // An equal value causes neither a redraw nor an event, which also ends the loop when two
    // listeners keep setting each other's value.
    if (value == stored)
        return;
    // Stored before the event, so a listener that reads the value back gets the new one.
    stored = value;
    InvalidateAll();
    if (changed)
        changed->Notify();
}

void COpenGLWidget::SetTranslationX(float value)
{
    SetValue(m_tx, value, &m_txChanged);
}

void COpenGLWidget::SetTranslationY(float value)
{
    SetValue(m_ty, value, &m_tyChanged);
}

void COpenGLWidget::SetTranslationZ(float value)
{
    SetValue(m_tz, value, &m_tzChanged);
}

void COpenGLWidget::SetRotationX(float degrees)
{
    SetValue(m_rx, ToRadians(degrees), &m_rxChanged);
}

void COpenGLWidget::SetRotationY(float degrees)
{
    SetValue(m_ry, ToRadians(degrees), &m_ryChanged);
}

void COpenGLWidget::SetRotationZ(float degrees)
{
    SetValue(m_rz, ToRadians(degrees), &m_rzChanged);
}

float COpenGLWidget::GetRotationX() const
{
    return ToDegrees(m_rx);
}

float COpenGLWidget::GetRotationY() const
{
    return ToDegrees(m_ry);
}

float COpenGLWidget::GetRotationZ() const
{
    return ToDegrees(m_rz);
}

void COpenGLWidget::SetScaleX(float value)
{
    // Scale changes redraw but have no event.
    SetValue(m_sx, value, nullptr);
}

void COpenGLWidget::SetScaleY(float value)
{
    SetValue(m_sy, value, nullptr);
}

void COpenGLWidget::SetScaleZ(float value)
{
    SetValue(m_sz, value, nullptr);
}

void COpenGLWidget::SetDefaultRotationX(float degrees)
{
    // Takes effect at the next ResetView; the current rotation stays, so nothing is redrawn.
    m_drx = ToRadians(degrees);
}

void COpenGLWidget::SetDefaultRotationY(float degrees)
{
    m_dry = ToRadians(degrees);
}

void COpenGLWidget::SetDefaultRotationZ(float degrees)
{
    m_drz = ToRadians(degrees);
}

void COpenGLWidget::ResetView()
{
    // All six values are in place before the first event, so no listener sees a half-reset view.
    // The events fire even for values that did not change, and the scale is left alone.
    m_rx = m_drx;
    m_ry = m_dry;
    m_rz = m_drz;
    m_tx = m_dtx;
    m_ty = m_dty;
    m_tz = m_dtz;
    InvalidateAll();
    for (Core::CEventProvider* changed : {&m_txChanged, &m_tyChanged, &m_tzChanged, &m_rxChanged, &m_ryChanged, &m_rzChanged})
        changed->Notify();
}

void COpenGLWidget::SetRotationRadians(float rx, float ry, float rz)
{
    // Takes radians as stored, without ToRadians, and redraws once for the three axes. Events
    // follow after all are set, changed or not.
    m_rx = rx;
    m_ry = ry;
    m_rz = rz;
    InvalidateAll();
    m_rxChanged.Notify();
    m_ryChanged.Notify();
    m_rzChanged.Notify();
}

void COpenGLWidget::SetUpView()
{
    const Core::C2DSize size = GetViewBackingSize();
    glViewport(0, 0, size.width, size.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A view without height keeps a square aspect instead of dividing by zero.
    const double aspect = size.height > 0 ? static_cast<double>(size.width) / size.height : 1.0;
    // A view of 800 by 400 has aspect 2. The eye looks along negative z and sees depths from 0.1
    // to 100, so a scene around the origin has to be moved back by a negative z translation.
    gluPerspective(kFieldOfView, aspect, kNearPlane, kFarPlane);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    // At equal depth the later drawing wins, so lines drawn over a face at the same depth can
    // show.
    glDepthFunc(GL_LEQUAL);
    glClearColor(0.0F, 0.0F, 0.0F, 0.0F);
    // The smoothing enabled below puts edge coverage into alpha, which has an effect only with
    // blending on.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_SMOOTH);
    for (const auto& [capability, hint] :
         {std::pair{GL_LINE_SMOOTH, GL_LINE_SMOOTH_HINT}, std::pair{GL_POINT_SMOOTH, GL_POINT_SMOOTH_HINT},
          std::pair{GL_POLYGON_SMOOTH, GL_POLYGON_SMOOTH_HINT}}) {
        glEnable(capability);
        glHint(hint, GL_NICEST);
    }
    glEnable(GL_MULTISAMPLE);
}

void COpenGLWidget::RenderScene()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // A vertex meets these calls in reverse: scaled first, then rotated, then translated. Scale
    // therefore follows the scene's own axes and the translation is not rotated.
    glTranslatef(m_tx, m_ty, m_tz);
    float rotation[16];
    BuildRotationMatrix(m_rx, m_ry, m_rz, rotation);
    glMultMatrixf(rotation);
    glScalef(m_sx, m_sy, m_sz);
    // DrawObjects has to leave the matrix stack balanced and the modelview mode selected, because
    // the pop acts on the current stack.
    DrawObjects();
    glPopMatrix();
}

} // namespace Vesk::GUI::OpenGL
