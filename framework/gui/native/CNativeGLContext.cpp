/*
 * Renders OpenGL off screen through EGL and copies the pixels into a bitmap. Create picks a
 * configuration on the shared display, makes a context and gives it a first pbuffer; SetSize
 * replaces that buffer while the context stays. Drawing needs MakeCurrent first, and CopyTo then
 * reads the current buffer back, turning its bottom-up rows into the bitmap's top-down ones.
 */
#include "framework/gui/native/CNativeGLContext.h"
#include "framework/graphics/native/CBitmapContext.h"
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <algorithm>
#include <cstring>
#include <vector>

namespace Vesk::GUI::Native {

namespace {

// Every pixel format has 8-bit colour and alpha and a 32-bit depth buffer; the pbuffer is the back
// buffer and CopyTo is the flush.
constexpr EGLint kDepthBits = 32;

// The process's surfaceless display, initialised once and kept for the life of the process
// (terminating it would pull every context from under the widgets that still hold one).
EGLDisplay GetDisplay()
{
    // Initialised on the first call, with the language making other threads wait. A failure is
    // kept as well: later calls get no display without another try.
    static const EGLDisplay display = [] {
        const auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay)
            return EGL_NO_DISPLAY;
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0;
        EGLint minor = 0;
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor))
            return EGL_NO_DISPLAY;
        return d;
    }();
    return display;
}

// Takes the first sample count in the caller's order that has a matching configuration, so the
// preferred one goes first; an empty list fails. A choice of 0 asks for no multisampling.
bool ChooseConfig(EGLDisplay display, std::span<const int> choices, EGLConfig& config, int& samples)
{
    for (const EGLint choice : choices) {
        const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_ALPHA_SIZE,
                                     8,
                                     EGL_DEPTH_SIZE,
                                     kDepthBits,
                                     EGL_SAMPLE_BUFFERS,
                                     choice > 0 ? 1 : 0,
                                     EGL_SAMPLES,
                                     choice,
                                     EGL_NONE};
        EGLint count = 0;
        if (eglChooseConfig(display, attributes, &config, 1, &count) && count > 0) {
            EGLint given = choice;
            // EGL treats the requested count as a minimum, so the number really given is read
            // back.
            samples = eglGetConfigAttrib(display, config, EGL_SAMPLES, &given) ? given : choice;
            return true;
        }
    }
    return false;
}

} // namespace

// Owns the EGL handles. Create can return early at any step, so the destructor allows for a
// missing surface or context.
struct CNativeGLContext::Impl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;
    // Scratch pixels for CopyTo, kept between calls so that their memory can be used again.
    std::vector<uint32_t> rows;

    ~Impl()
    {
        // EGL puts off destroying a context or surface that is still current, so it is released
        // first.
        if (eglGetCurrentContext() == context)
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface != EGL_NO_SURFACE)
            eglDestroySurface(display, surface);
        if (context != EGL_NO_CONTEXT)
            eglDestroyContext(display, context);
    }
};

CNativeGLContext::CNativeGLContext(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

CNativeGLContext::~CNativeGLContext() = default;

std::unique_ptr<CNativeGLContext> CNativeGLContext::Create(std::span<const int> sampleChoices)
{
    auto impl = std::make_unique<Impl>();
    impl->display = GetDisplay();
    int samples = 0;
    if (impl->display == EGL_NO_DISPLAY || !ChooseConfig(impl->display, sampleChoices, impl->config, samples))
        return nullptr;
    // eglCreateContext makes a context for the API bound to the calling thread, which is OpenGL ES
    // unless set otherwise.
    if (!eglBindAPI(EGL_OPENGL_API))
        return nullptr;
    impl->context = eglCreateContext(impl->display, impl->config, EGL_NO_CONTEXT, nullptr);
    if (impl->context == EGL_NO_CONTEXT)
        return nullptr;
    std::unique_ptr<CNativeGLContext> result(new CNativeGLContext(std::move(impl)));
    result->m_samples = samples;
    // A 1 by 1 buffer gives MakeCurrent something to bind before the real size is known.
    if (!result->SetSize(1, 1))
        return nullptr;
    return result;
}

bool CNativeGLContext::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    // The surface is tested too because a failed creation leaves the old size recorded with no
    // buffer behind it; asking for that size again must then try anew.
    if (m_impl->surface != EGL_NO_SURFACE && width == m_width && height == m_height)
        return true;
    // Refused before anything is destroyed, so the old buffer and size stay in use.
    if (width > kMaxBufferSide || height > kMaxBufferSide)
        return false;
    // Remembered because the old buffer has to be unbound before it is destroyed; the context is
    // made current again on the new one at the end.
    const bool wasCurrent = eglGetCurrentContext() == m_impl->context;
    if (m_impl->surface != EGL_NO_SURFACE) {
        if (wasCurrent)
            eglMakeCurrent(m_impl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroySurface(m_impl->display, m_impl->surface);
        m_impl->surface = EGL_NO_SURFACE;
    }
    // An empty size still gets a 1 by 1 buffer, so the context can be made current, while the
    // recorded size of 0 makes CopyTo copy nothing.
    const EGLint attributes[] = {EGL_WIDTH, std::max(width, 1), EGL_HEIGHT, std::max(height, 1), EGL_NONE};
    m_impl->surface = eglCreatePbufferSurface(m_impl->display, m_impl->config, attributes);
    if (m_impl->surface == EGL_NO_SURFACE)
        return false;
    m_width = width;
    m_height = height;
    return !wasCurrent || MakeCurrent();
}

bool CNativeGLContext::MakeCurrent()
{
    return m_impl->surface != EGL_NO_SURFACE &&
           eglMakeCurrent(m_impl->display, m_impl->surface, m_impl->surface, m_impl->context) == EGL_TRUE;
}

void CNativeGLContext::ClearCurrent()
{
    // Works on whatever display and context the calling thread has current, which need not be this
    // object's.
    const EGLDisplay display = eglGetCurrentDisplay();
    if (display != EGL_NO_DISPLAY)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// Needs this context current, since the GL calls act on the current one. Point (x, y) of the
// buffer lands on (destX, destY) of the image, both counted from the top left.
void CNativeGLContext::CopyTo(Graphics::CBitmapContext& backing, int x, int y, int width, int height, int destX, int destY)
{
    // Cut the rectangle to the buffer, then to the backing image.
    const int left = std::max({x, 0, x - destX});
    const int top = std::max({y, 0, y - destY});
    // The image's edge is brought into buffer coordinates: with x 10, width 200, a buffer 100 wide
    // and an image 50 wide at destX 0, right is min(210, 100, 60) = 60, so 50 columns are copied.
    const int right = std::min({x + width, m_width, x + backing.GetWidth() - destX});
    const int bottom = std::min({y + height, m_height, y + backing.GetHeight() - destY});
    // Before the early return, so the drawing is finished even when nothing is copied.
    glFinish();
    if (left >= right || top >= bottom || backing.GetBitsPerPixel() != 32 || !backing.GetData())
        return;
    const int columns = right - left;
    const int lines = bottom - top;
    m_impl->rows.resize(static_cast<size_t>(columns) * static_cast<size_t>(lines));
    // Pack state belongs to the context and drawing code may have changed it; these values make
    // the rows follow each other without gaps, as the buffer's size assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // BGRA bytes are the backing's little-endian ARGB words; OpenGL counts rows from the bottom.
    glReadPixels(left, m_height - bottom, columns, lines, GL_BGRA, GL_UNSIGNED_BYTE, m_impl->rows.data());
    for (int row = top; row < bottom; ++row) {
        // With a height of 100 and rows 10 to 30, reading starts at GL row 70; row 10 is then the
        // last of the 20 lines read, at index 30 - 1 - 10 = 19.
        const uint32_t* in = m_impl->rows.data() + static_cast<size_t>(bottom - 1 - row) * static_cast<size_t>(columns);
        auto* out =
            reinterpret_cast<uint32_t*>(backing.GetData() + static_cast<size_t>(row - y + destY) * backing.GetBytesPerRow()) +
            (left - x + destX);
        // Alpha is forced to opaque and the colour kept: 0x80102030 is stored as 0xFF102030.
        for (int i = 0; i < columns; ++i)
            out[i] = in[i] | 0xFF000000u;
    }
}

} // namespace Vesk::GUI::Native
