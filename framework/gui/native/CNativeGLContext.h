#pragma once
// An OpenGL context of the native layer with its own drawing buffer: a Mesa EGL context (desktop
// OpenGL, compatibility profile) over a pbuffer on the surfaceless platform, so that it renders
// the same way under the offscreen and the X11 back end. What it drew is read back into a
// window's backing image, where the rest of the view tree is painted too.
// Main thread (every operation); one context is current at a time on that thread.
#include <cstdint>
#include <memory>
#include <span>

namespace Vesk::Graphics {
class CBitmapContext;
}

namespace Vesk::GUI::Native {

class CNativeGLContext {
public:
    // The pixel formats a view asks for, in order: 4 samples per pixel, 2, then none.
    static constexpr int kDefaultSampleChoices[] = {4, 2, 0};
    // Buffers beyond this many pixels in either direction are refused.
    static constexpr int kMaxBufferSide = 16384;

    // A context of the first pixel format the platform gives, of the sample counts in order; null
    // when no display, no pixel format or no context can be had.
    [[nodiscard]] static std::unique_ptr<CNativeGLContext> Create(std::span<const int> sampleChoices = kDefaultSampleChoices);
    ~CNativeGLContext();
    CNativeGLContext(const CNativeGLContext&) = delete;
    CNativeGLContext& operator=(const CNativeGLContext&) = delete;

    // The buffer's size in pixels (at least 1 x 1 is allocated); false above kMaxBufferSide or when
    // the buffer cannot be made (after a failed remake the context has none until a call succeeds).
    [[nodiscard]] bool SetSize(int width, int height);
    [[nodiscard]] int GetWidth() const { return m_width; }
    [[nodiscard]] int GetHeight() const { return m_height; }
    // Samples per pixel of the chosen pixel format (0: no multisampling); the platform may give more
    // than was asked.
    [[nodiscard]] int GetSamples() const { return m_samples; }
    [[nodiscard]] bool MakeCurrent();
    // Whatever context is current on this thread stops being so.
    static void ClearCurrent();
    // Finishes drawing and copies the pixels of the rectangle (buffer pixels, top-left origin) to
    // the backing image at (destX, destY), opaque; parts outside either image are left out.
    // The context must be current.
    void CopyTo(Graphics::CBitmapContext& backing, int x, int y, int width, int height, int destX, int destY);

private:
    struct Impl;
    explicit CNativeGLContext(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
    int m_width = 0;
    int m_height = 0;
    int m_samples = 0;
};

} // namespace Vesk::GUI::Native
