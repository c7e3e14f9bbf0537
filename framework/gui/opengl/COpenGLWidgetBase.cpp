/*
 * Keeps an OpenGL context in step with a native view and turns each draw request into a frame
 * copied to the window's backing image. The context lives from OnCreated to OnDestroy. In between,
 * creation, frame changes and drawing all go through Reshape, which sizes the buffer, makes the
 * context current and calls SetUpView when needed. When Reshape returns true the context is still
 * current, so its caller must finish with ClearCurrent.
 */
#include "framework/gui/opengl/COpenGLWidgetBase.h"
#include "framework/gui/native/CNativeGLContext.h"
#include "framework/gui/native/CNativeView.h"
#include <GL/gl.h>
#include <cmath>

namespace Vesk::GUI::OpenGL {

namespace {

const char* GLText(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString gives null when it fails; the stored text is then empty.
    return text ? text : "";
}

int ToBackingPixels(int points, double scale)
{
    return static_cast<int>(std::lround(points * scale));
}

} // namespace

COpenGLWidgetBase::COpenGLWidgetBase() = default;

COpenGLWidgetBase::~COpenGLWidgetBase()
{
    // The view goes here, while SetUpView and RenderScene of the subclasses can no longer be asked.
    if (GetView())
        Destroy();
}

bool COpenGLWidgetBase::CreateInWidget(IWidget* parent)
{
    return CreatePlainView(parent);
}

bool COpenGLWidgetBase::OnCreated(const IWindowCreateEvent& event)
{
    // Every way of making the view (under a widget, a light widget or in a window) ends here.
    m_context = Native::CNativeGLContext::Create();
    // A new context has had no viewport or projection set, so the next Reshape must call SetUpView
    // even if the size already matches.
    m_viewSetUp = false;
    if (!m_context || !m_context->MakeCurrent()) {
        m_context.reset();
        return false;
    }
    m_vendor.SetString(GLText(GL_VENDOR));
    m_renderer.SetString(GLText(GL_RENDERER));
    m_version.SetString(GLText(GL_VERSION));
    ClearCurrent();
    if (Reshape())
        ClearCurrent();
    return CWidget::OnCreated(event);
}

void COpenGLWidgetBase::OnDestroy()
{
    CWidget::OnDestroy();
    m_context.reset();
    m_viewSetUp = false;
}

void COpenGLWidgetBase::OnFrameChanged()
{
    CWidget::OnFrameChanged();
    if (m_context && Reshape())
        ClearCurrent();
}

bool COpenGLWidgetBase::Reshape()
{
    const Core::C2DSize size = GetViewBackingSize();
    // Compared before SetSize, since afterwards the change would no longer show.
    const bool resized = size.width != m_context->GetWidth() || size.height != m_context->GetHeight();
    if (!m_context->SetSize(size.width, size.height) || !m_context->MakeCurrent())
        return false;
    if (resized || !m_viewSetUp) {
        SetUpView();
        m_viewSetUp = true;
    }
    return true;
}

void COpenGLWidgetBase::OnDraw(const Native::ViewDrawContext& context)
{
    // Reshape recomputes the size from the current backing scale, so a changed scale is picked up
    // before the frame is rendered.
    if (!m_context || !context.backing || !Reshape())
        return;
    RenderScene();
    // The damaged rectangle, in backing pixels of the view and of the window.
    const double scale = context.scale;
    const Native::NativeRect& dirty = context.dirty;
    // Edges round outward so that partly covered pixels are copied too: at scale 1.5, x = 3 and
    // width 3 span 4.5 to 9, giving x = 4 and a width of 5.
    const int x = static_cast<int>(std::floor(dirty.x * scale));
    const int y = static_cast<int>(std::floor(dirty.y * scale));
    const int right = static_cast<int>(std::ceil((dirty.x + dirty.width) * scale));
    const int bottom = static_cast<int>(std::ceil((dirty.y + dirty.height) * scale));
    const int destX = static_cast<int>(std::lround(context.originX * scale)) + x;
    const int destY = static_cast<int>(std::lround(context.originY * scale)) + y;
    m_context->CopyTo(*context.backing, x, y, right - x, bottom - y, destX, destY);
    ClearCurrent();
}

bool COpenGLWidgetBase::MakeCurrent()
{
    return m_context && m_context->MakeCurrent();
}

void COpenGLWidgetBase::ClearCurrent()
{
    Native::CNativeGLContext::ClearCurrent();
}

Core::C2DSize COpenGLWidgetBase::GetViewBackingSize() const
{
    const Core::C2DSize size = GetSize();
    const double scale = GetBackingScaleFactor();
    return {ToBackingPixels(size.width, scale), ToBackingPixels(size.height, scale)};
}

} // namespace Vesk::GUI::OpenGL
