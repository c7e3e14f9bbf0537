// The 3D object viewer in a real X11 window under a private Xvfb server: its rendering reaches the
// server's window with the rest of the view tree.
#include <gtest/gtest.h>
// Xlib's macros after the test framework's headers.
#include "framework/graphics/opengl/C3DCompositeObject.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/opengl/CGUI3DObjectViewer.h"
#include "tests/support/gui/CTestMeshObject.h"
#include "tests/support/gui/CX11TestWindow.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace Vesk;
using namespace Vesk::GUI::Native;

TEST(X11OpenGLViewer, ARealWindowShowsTheRenderedScene)
{
    TestSupport::CX11TestWindow x11;
    if (!x11.Open(200, 150, "Lumbra 3D viewer")) {
        if (x11.IsServerMissing())
            GTEST_SKIP() << x11.GetFailure();
        FAIL() << x11.GetFailure();
    }
    const NativeWindowId id = x11.GetId();

    CNativeView content;
    content.SetFrame({0, 0, 200, 150});
    CNativeWindow window(&content);
    window.BindBackend(&x11.GetBackend(), id);
    auto* root = new GUI::OpenGL::C3DCompositeObject;
    root->AddChild(new TestSupport::CTestMeshObject(TestSupport::CentredTriangle(), 0.0F, 1.0F, 0.0F), nullptr);
    GUI::OpenGL::CGUI3DObjectViewer viewer(root);
    viewer.SetSize({200, 150});
    viewer.SetDefaultTranslationZ(-2.0F);
    viewer.ResetView();
    ASSERT_TRUE(viewer.CreateNativeView(&content));
    EXPECT_FALSE(window.DisplayIfNeeded().IsEmpty());

    Display* display = XOpenDisplay(x11.GetDisplayName().c_str());
    ASSERT_NE(display, nullptr);
    XImage* image = XGetImage(display, static_cast<::Window>(id), 0, 0, 200, 150, AllPlanes, ZPixmap);
    XCloseDisplay(display);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(XGetPixel(image, 100, 75) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(XGetPixel(image, 2, 2) & 0xFFFFFF, 0x000000u);
    XDestroyImage(image);
}
