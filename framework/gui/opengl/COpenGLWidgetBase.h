#pragma once
// A native widget that draws with OpenGL. Its view gets an OpenGL context when it is made (4, 2
// or no samples, whichever the platform gives first); the context's buffer follows the view's
// size in backing pixels, and every reshape sets the view up again (SetUpView). Drawing renders
// the scene (RenderScene) and copies it into the window's backing image. The vendor, version and
// renderer texts are read when the view is made. OpenGL calls happen only inside drawing and
// reshaping or between MakeCurrent and ClearCurrent. Main thread.
#include "framework/core/core/C2DSize.h"
#include "framework/core/core/CCharString.h"
#include "framework/gui/CWidget.h"
#include <memory>

namespace Vesk::GUI::Native {
class CNativeGLContext;
}

namespace Vesk::GUI::OpenGL {

class COpenGLWidgetBase : public CWidget {
public:
    COpenGLWidgetBase();
    ~COpenGLWidgetBase() override;

    // Makes the view under the parent.
    bool CreateInWidget(IWidget* parent) override;
    // Makes the view's context (refusing the view without one), reads vendor, renderer and version
    // with it current and sets the view up; then answers as CWidget does.
    bool OnCreated(const IWindowCreateEvent& event) override;
    // RenderScene, then the rendered pixels go into the backing image (the damaged part only).
    void OnDraw(const Native::ViewDrawContext& context) override;

    // The viewport and projection for the current buffer size; the context is current.
    virtual void SetUpView() = 0;
    // Draws one frame; the context is current.
    virtual void RenderScene() = 0;

    // False without a view (or a context).
    bool MakeCurrent();
    static void ClearCurrent();
    [[nodiscard]] const char* GetVendor() const { return m_vendor.GetString(); }
    [[nodiscard]] const char* GetVersion() const { return m_version.GetString(); }
    [[nodiscard]] const char* GetRenderer() const { return m_renderer.GetString(); }

    // The view's size in backing pixels: the size times the backing scale, rounded.
    [[nodiscard]] Core::C2DSize GetViewBackingSize() const;

protected:
    void OnDestroy() override;
    void OnFrameChanged() override;

private:
    // Fits the buffer to the backing size and, when it changed or is new, calls SetUpView.
    bool Reshape();

    Core::CCharString m_vendor;
    Core::CCharString m_version;
    Core::CCharString m_renderer;
    std::unique_ptr<Native::CNativeGLContext> m_context;
    bool m_viewSetUp = false;
};

} // namespace Vesk::GUI::OpenGL
