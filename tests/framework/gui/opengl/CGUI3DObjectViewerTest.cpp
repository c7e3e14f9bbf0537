// The 3D object viewer on the offscreen back end with Mesa's software renderer: what it renders,
// its camera values and their events, and the mouse gestures (wheel zoom, reset, pan, arcball).
#include "framework/gui/opengl/CGUI3DObjectViewer.h"
#include "framework/core/core/ICapture.h"
#include "framework/graphics/native/CBitmapContext.h"
#include "framework/graphics/opengl/C3DCompositeObject.h"
#include "framework/gui/native/CDummyEvent.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/gui/CTestMeshObject.h"
#include <cairo.h>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

using namespace Vesk;
using namespace Vesk::GUI;
using GUI::OpenGL::C3DCompositeObject;
using GUI::OpenGL::CGUI3DObjectViewer;
using TestSupport::CFunctionCommand;
using TestSupport::CTestMeshObject;

namespace {

// Bit n stands for the index n that IsModifierDown and IsButtonDown are asked for. Shift and the
// right button have the same value, so a mask has meaning only in the parameter it is meant for.
constexpr int kControl = 1 << 3;
constexpr int kShift = 1 << 1;
constexpr int kLeft = 1 << 0;
constexpr int kRight = 1 << 1;

class CMouse : public IMouseEvent {
public:
    CMouse(int x, int y, int buttons = kLeft, int modifiers = 0) : m_position(x, y), m_buttons(buttons), m_modifiers(modifiers) {}
    INativeEvent& GetNativeEvent() const override { return m_native; }
    Core::C2DPoint GetPosition() const override { return m_position; }
    // Moves the wanted bit to the lowest place and masks the rest: with kControl, index 3 gives 1
    // and index 1 gives 0.
    bool IsModifierDown(int index) const override { return (m_modifiers >> index) & 1; }
    bool IsButtonDown(int index) const override { return (m_buttons >> index) & 1; }
    bool IsAnyButtonDown() const override { return m_buttons != 0; }

private:
    Core::C2DPoint m_position;
    int m_buttons;
    int m_modifiers;
    // Mutable because GetNativeEvent is const but returns a reference that can be written through.
    mutable Private::CDummyEvent m_native;
};

class CWheel : public IMouseWheelEvent {
public:
    explicit CWheel(int delta, int modifiers = 0) : m_delta(delta), m_modifiers(modifiers) {}
    INativeEvent& GetNativeEvent() const override { return m_native; }
    int GetDelta() const override { return m_delta; }
    bool IsModifierDown(int index) const override { return (m_modifiers >> index) & 1; }

private:
    int m_delta;
    int m_modifiers;
    mutable Private::CDummyEvent m_native;
};

// Writes "name;" into a log for every notification of one provider.
struct CLogger {
    // The log is captured by reference and the name by value, because the name parameter ends with
    // the constructor while the command is called long after.
    CLogger(Core::IEventProvider& provider, std::string& log, std::string name)
        : provider(provider), command([&log, name] { log += name + ";"; })
    {
        provider.AddListenerRef(command);
    }
    ~CLogger() { provider.RemoveListenerRef(command); }
    Core::IEventProvider& provider;
    CFunctionCommand command;
};

// A window of 200 x 150 points showing a viewer as big as the window, whose scene is one red
// triangle at the origin seen from 2 units away.
class CGUI3DObjectViewerTest : public ::testing::Test {
protected:
    CGUI3DObjectViewerTest() : m_window(&m_content) {}

    // Each test calls this itself, so that size and scale can differ. The size is the viewer's;
    // the content view stays at 200 x 150. A test that opens twice first has to drop the loggers
    // and the viewer.
    void Open(Core::C2DSize size = {200, 150}, double scale = 1.0)
    {
        m_content.SetFrame({0, 0, 200, 150});
        m_window.SetBackingScaleFactor(scale);
        auto* root = new C3DCompositeObject;
        m_mesh = new CTestMeshObject(TestSupport::CentredTriangle(), 1.0F, 0.0F, 0.0F);
        root->AddChild(m_mesh, nullptr);
        m_viewer = std::make_unique<CGUI3DObjectViewer>(root);
        m_viewer->SetSize(size);
        m_viewer->SetDefaultTranslationZ(-2.0F);
        // Brings the camera to the default set just above, so the scene starts 2 units away.
        m_viewer->ResetView();
        ASSERT_TRUE(m_viewer->CreateNativeView(&m_content));
        // Comes last so that events fired during the set-up do not end up in the log.
        Listen();
    }

    // In the log, t and r stand for translation and rotation, followed by the axis; begin and end
    // enclose a mouse capture. Scale has no entry, so changes to it leave no trace here.
    void Listen()
    {
        OpenGL::COpenGLWidget& v = *m_viewer;
        const std::pair<Core::IEventProvider*, const char*> events[] = {{&v.GetTranslationXChangedEvent(), "tx"},
                                                                        {&v.GetTranslationYChangedEvent(), "ty"},
                                                                        {&v.GetTranslationZChangedEvent(), "tz"},
                                                                        {&v.GetRotationXChangedEvent(), "rx"},
                                                                        {&v.GetRotationYChangedEvent(), "ry"},
                                                                        {&v.GetRotationZChangedEvent(), "rz"},
                                                                        {&v.GetCapture().GetBeginCaptureEventProvider(), "begin"},
                                                                        {&v.GetCapture().GetEndCaptureEventProvider(), "end"}};
        for (const auto& [provider, name] : events)
            m_loggers.push_back(std::make_unique<CLogger>(*provider, m_log, name));
    }

    // A left-button gesture from one point to another (points), with the given modifiers.
    bool Drag(Core::C2DPoint from, Core::C2DPoint to, int modifiers = 0, int buttons = kLeft)
    {
        // Press, one move and release. The release carries no button, since none is held by then,
        // and the returned value is that of the move alone.
        IMouseTarget* target = m_viewer->GetMouseTarget();
        target->OnLeftButtonDown(CMouse(from.x, from.y, buttons, modifiers));
        const bool handled = target->OnMouseDrag(CMouse(to.x, to.y, buttons, modifiers));
        target->OnLeftButtonUp(CMouse(to.x, to.y, 0, modifiers));
        return handled;
    }

    // The native handle carries no type, and the cast relies on this back end using CNativeView.
    // It can be used only after Open has created the view.
    [[nodiscard]] Native::CNativeView& View() const { return *static_cast<Native::CNativeView*>(m_viewer->GetNativeHandle()); }

    // The coordinates are pixels of the backing bitmap, not points: at scale 2 the centre is
    // 200,150 instead of 100,75. Rows are found through the bytes per row, which may exceed the
    // width, and the mask drops the top byte, so red reads as 0xFF0000.
    [[nodiscard]] uint32_t Pixel(int x, int y) const
    {
        const Graphics::CBitmapContext* backing = m_window.GetBacking();
        const auto* row = backing->GetData() + static_cast<size_t>(y) * backing->GetBytesPerRow();
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
    }

    void SavePicture(const char* name)
    {
        cairo_surface_t* surface = m_window.GetBacking()->CreateCairoSurface();
        // On Linux this link names the running program, so the picture lands beside the test
        // binary whatever the working directory is.
        const std::string path = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
        EXPECT_EQ(cairo_surface_write_to_png(surface, path.c_str()), CAIRO_STATUS_SUCCESS);
        // CreateCairoSurface hands its surface to the caller, who has to release it.
        cairo_surface_destroy(surface);
        std::cout << "[ picture ] " << path << "\n";
    }

    Native::CNativeView m_content;
    Native::CNativeWindow m_window;
    CTestMeshObject* m_mesh = nullptr;
    std::string m_log;
    std::unique_ptr<CGUI3DObjectViewer> m_viewer;
    // Declared after the viewer so that the loggers are destroyed first: each one takes itself off
    // a provider that belongs to the viewer.
    std::vector<std::unique_ptr<CLogger>> m_loggers;
};

TEST_F(CGUI3DObjectViewerTest, RendersTheTreeIntoTheWindowAndRedrawsOnTreeChanges)
{
    Open();
    EXPECT_STRNE(m_viewer->GetRenderer(), "");
    EXPECT_STRNE(m_viewer->GetVendor(), "");
    EXPECT_STRNE(m_viewer->GetVersion(), "");
    m_window.DisplayIfNeeded();
    SavePicture("opengl_viewer.png");
    // The triangle covers the centre of the 200 x 150 window, while the corner keeps the black
    // background.
    EXPECT_EQ(Pixel(100, 75), 0xFF0000u);
    EXPECT_EQ(Pixel(2, 2), 0x000000u);
    EXPECT_GT(m_mesh->draws, 0);

    // A change deep in the tree asks for a redraw; a hidden root draws nothing.
    ASSERT_FALSE(View().NeedsDisplay());
    m_viewer->GetRoot()->SetVisible(false);
    EXPECT_TRUE(View().NeedsDisplay());
    // Read after the root is hidden and before the repaint, so that the comparison covers that
    // repaint alone.
    const int draws = m_mesh->draws;
    m_window.DisplayIfNeeded();
    EXPECT_EQ(m_mesh->draws, draws);
    EXPECT_EQ(Pixel(100, 75), 0x000000u);
    m_viewer->GetRoot()->SetVisible(true);
    // Uses up the redraw request made by showing the root again; otherwise the last check would
    // hold without the opacity change.
    m_window.DisplayIfNeeded();
    m_mesh->SetOpacity(0.5F);
    EXPECT_TRUE(View().NeedsDisplay());
}

TEST_F(CGUI3DObjectViewerTest, RendersAtTheBackingScale)
{
    Open({200, 150}, 2.0);
    m_window.DisplayIfNeeded();
    // 200 points at scale 2 are 400 pixels, which puts the centre of the scene at pixel 200,150.
    ASSERT_EQ(m_window.GetBacking()->GetWidth(), 400);
    EXPECT_EQ(Pixel(200, 150), 0xFF0000u);
    EXPECT_EQ(Pixel(4, 4), 0x000000u);
}

TEST_F(CGUI3DObjectViewerTest, SettersStoreConvertAndFireOnlyOnChange)
{
    Open();
    // Clears the redraw request left from opening, so that the one found below comes from the
    // setters.
    m_window.DisplayIfNeeded();
    m_viewer->SetRotationX(90.0F);
    // Compared with a tolerance because converting the angle on the way in and out may round it.
    EXPECT_NEAR(m_viewer->GetRotationX(), 90.0F, 1e-4F);
    m_viewer->SetRotationX(90.0F);
    m_viewer->SetTranslationY(0.5F);
    m_viewer->SetTranslationY(0.5F);
    EXPECT_EQ(m_log, "rx;ty;");
    EXPECT_TRUE(View().NeedsDisplay());

    m_window.DisplayIfNeeded();
    // A scale change asks for a redraw but fires none of the logged events.
    m_viewer->SetScaleZ(2.0F);
    EXPECT_EQ(m_viewer->GetScaleZ(), 2.0F);
    EXPECT_EQ(m_log, "rx;ty;");
    EXPECT_TRUE(View().NeedsDisplay());
}

TEST_F(CGUI3DObjectViewerTest, ResetAndRightClickRestoreTheDefaultsAndFireAllSixEvents)
{
    Open();
    m_viewer->SetDefaultTranslationX(0.25F);
    m_viewer->SetDefaultRotationY(30.0F);
    m_viewer->SetTranslationZ(-5.0F);
    m_viewer->SetRotationZ(10.0F);
    // Drops the entries of the two setters, so that the log shows only the reset.
    m_log.clear();
    m_viewer->ResetView();
    // Unlike the setters, a reset fires for unchanged values too: translation Y and rotation X
    // were already at their defaults.
    EXPECT_EQ(m_log, "tx;ty;tz;rx;ry;rz;");
    EXPECT_EQ(m_viewer->GetTranslationX(), 0.25F);
    EXPECT_EQ(m_viewer->GetTranslationZ(), -2.0F);
    EXPECT_NEAR(m_viewer->GetRotationY(), 30.0F, 1e-4F);
    EXPECT_EQ(m_viewer->GetRotationZ(), 0.0F);

    // Nothing differs from the defaults now: the right click still fires everything, in one capture.
    m_log.clear();
    m_viewer->GetMouseTarget()->OnRightButtonDown(CMouse(10, 10, kRight));
    EXPECT_EQ(m_log, "begin;tx;ty;tz;rx;ry;rz;end;");
}

TEST_F(CGUI3DObjectViewerTest, WheelZoomsWithinItsLimits)
{
    Open();
    struct Case {
        int delta;
        int modifiers;
        float tz;
        const char* log;
    };
    // Each row starts where the last one ended. From -2, one step moves by -0.3 to -2.3, and with
    // Shift by a tenth of that to -2.33. The value stays between -10 and 0: a delta of -100 would
    // add 30 but stops at 0. A step that is stopped at a limit without changing anything still
    // captures the mouse, but fires no tz.
    const Case cases[] = {
        {1, 0, -2.3F, "begin;tz;end;"}, {1, kShift, -2.33F, "begin;tz;end;"}, {-100, 0, 0.0F, "begin;tz;end;"},
        {-1, 0, 0.0F, "begin;end;"},    {100, 0, -10.0F, "begin;tz;end;"},    {1, kShift, -10.0F, "begin;end;"},
    };
    for (const Case& c : cases) {
        m_log.clear();
        m_viewer->GetMouseTarget()->OnMouseWheel(CWheel(c.delta, c.modifiers));
        EXPECT_NEAR(m_viewer->GetTranslationZ(), c.tz, 1e-5F) << c.delta;
        EXPECT_EQ(m_log, c.log) << c.delta;
    }
}

TEST_F(CGUI3DObjectViewerTest, ZeroLengthDragAndDragsWithoutAPressChangeNothing)
{
    Open();
    m_window.DisplayIfNeeded();
    // A drag that goes nowhere still counts as handled and still takes and releases the capture,
    // but sets no value, whether it would turn or pan.
    EXPECT_TRUE(Drag({120, 40}, {120, 40}));
    EXPECT_TRUE(Drag({120, 40}, {120, 40}, kControl));
    EXPECT_EQ(m_log, "begin;end;begin;end;");
    m_log.clear();
    // A move without a press before it has no starting point to measure from. It is reported as
    // handled, but captures nothing.
    EXPECT_TRUE(m_viewer->GetMouseTarget()->OnMouseDrag(CMouse(150, 100)));
    EXPECT_EQ(m_log, "");
    // No display was made since the start of the test, so this covers the zero-length drags as
    // well.
    EXPECT_FALSE(View().NeedsDisplay());
}

TEST_F(CGUI3DObjectViewerTest, ControlDragPansWithThePointerAndPlainDragRotates)
{
    Open();
    // The pointer goes 40 to the right and 20 down. X grows, but Y falls, because screen
    // coordinates count downwards and the scene's count upwards.
    EXPECT_TRUE(Drag({100, 75}, {140, 95}, kControl));
    EXPECT_EQ(m_log, "begin;tx;ty;end;");
    EXPECT_GT(m_viewer->GetTranslationX(), 0.0F);
    EXPECT_LT(m_viewer->GetTranslationY(), 0.0F);
    EXPECT_EQ(m_viewer->GetRotationY(), 0.0F);

    // Both buttons pan as Control does.
    m_log.clear();
    // A purely horizontal drag leaves translation Y as it was, so ty does not fire.
    EXPECT_TRUE(Drag({100, 75}, {60, 75}, 0, kLeft | kRight));
    EXPECT_EQ(m_log, "begin;tx;end;");

    m_log.clear();
    const float tx = m_viewer->GetTranslationX();
    // Even a horizontal turn announces all three angles, while the translation stays untouched.
    EXPECT_TRUE(Drag({100, 75}, {130, 75}));
    EXPECT_EQ(m_log, "begin;rx;ry;rz;end;");
    EXPECT_EQ(m_viewer->GetTranslationX(), tx);
    EXPECT_GT(std::fabs(m_viewer->GetRotationY()), 5.0F);
}

// The arcball measures the drag against the view's size in the same pixels as the pointer, so a
// drag of the same length in points turns the scene equally at every backing scale.
TEST_F(CGUI3DObjectViewerTest, ArcballTurnDoesNotDependOnTheBackingScale)
{
    float turns[2] = {};
    for (const double scale : {1.0, 2.0}) {
        Open({200, 150}, scale);
        // The drag covers 40 of 200 points, or 80 of 400 pixels at scale 2: a fifth of the width
        // either way, so the turn has to come out the same.
        EXPECT_TRUE(Drag({100, 75}, {140, 75}));
        turns[scale == 1.0 ? 0 : 1] = m_viewer->GetRotationY();
        // The loggers go before the viewer, because their destructors still use its providers.
        // Both have to be gone before Open runs again.
        m_loggers.clear();
        m_viewer.reset();
    }
    // Makes sure there was a turn at all; two zeros would pass the comparison below.
    ASSERT_GT(std::fabs(turns[0]), 5.0F);
    // Allows a difference of two percent: a turn of 20 degrees may be off by 0.4.
    EXPECT_NEAR(turns[1], turns[0], std::fabs(turns[0]) * 0.02F);
}

TEST_F(CGUI3DObjectViewerTest, DragInAViewNarrowerThanTwoPixelsDoesNothing)
{
    // Only the width is too small here. The drags run 130 points down a view of full height, so a
    // narrow width alone is enough to keep both turning and panning from changing a value.
    Open({1, 150});
    EXPECT_TRUE(Drag({0, 10}, {0, 140}));
    EXPECT_TRUE(Drag({0, 10}, {0, 140}, kControl));
    EXPECT_EQ(m_log, "begin;end;begin;end;");
}

} // namespace
