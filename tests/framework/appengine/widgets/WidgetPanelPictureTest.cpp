// A picture for a person to look at: every skin widget's drawer in every state (columns:
// disabled, normal, focused, hovered, pushed), written as "skin_widgets_panel.png" into the test
// temporary folder. The test checks that the states really draw differently.
#include "framework/appengine/widgets/CPushableImageWidgetGraphics.h"
#include "framework/appengine/widgets/CTextControlGraphics.h"
#include "framework/appengine/widgets/TFilmStripParamGraphics.h"
#include "framework/appengine/widgets/TGUISkinParamLinearMeterGraphics.h"
#include "framework/datamodel/CCaptureText.h"
#include "framework/datamodel/controls/CParamControl.h"
#include "framework/graphics/CairoDrawSurface.h"
#include "tests/support/datamodel/CRangedParam.h"
#include "tests/support/graphics/TestImages.h"
#include <cairo.h>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace Vesk;
using namespace Vesk::DataModel::GUIWidgets;
using TestSupport::MakeImage;
using TestSupport::MakeSolidImage;

namespace {

constexpr int kCellWidth = 130;
// Less the margin of 4 pixels on each side that Draw leaves, a cell offers 122 by 36 pixels, just
// the height of a knob frame.
constexpr int kCellHeight = 44;
// A state's number serves as column, image index and index into kStateColors, so the colours must
// stand in the order of the states.
constexpr int kColumns = PushableWidget::kStatesCount;
// One colour per state: disabled grey, normal blue, focused teal, hovered gold, pushed orange.
const Core::CColor kStateColors[kColumns] = {{150, 150, 150}, {40, 80, 200}, {0, 150, 150}, {230, 180, 0}, {240, 110, 0}};

// A round knob face in the state's colour with a white pointer for frame k of frames.
Graphics::CSharedBitmapResource* KnobStrip(int state, int frames)
{
    constexpr int kSize = 36;
    return MakeImage(kSize, kSize * frames, [=](int x, int y) {
        // Frames are stacked downwards: y 40 is row 4 of frame 1.
        const int frame = y / kSize;
        // The half pixel centres the face between pixels: x 0 gives -17.5 and x 35 gives 17.5.
        const double cx = x - kSize / 2.0 + 0.5;
        const double cy = (y % kSize) - kSize / 2.0 + 0.5;
        if (cx * cx + cy * cy > (kSize / 2.0) * (kSize / 2.0))
            return Core::CColor(255, 255, 255);
        // The pointer sweeps from -2.4 to 2.4 radians; of 31 frames, frame 15 has angle 0 and
        // points straight up. The divisor requires at least two frames.
        const double angle = -2.4 + 4.8 * frame / (frames - 1);
        // Turns the pixel into the pointer's own axes: along runs from the centre to the tip,
        // across is the sideways distance. At angle 0 along is -cy, positive upwards because y
        // grows downwards.
        const double along = cx * std::sin(angle) - cy * std::cos(angle);
        const double across = cx * std::cos(angle) + cy * std::sin(angle);
        // The pointer is 4 pixels wide and stays 2 pixels clear of both the centre and the rim.
        if (along > 2 && along < kSize / 2.0 - 2 && std::abs(across) < 2)
            return Core::CColor(255, 255, 255);
        return kStateColors[state];
    });
}

// A rounded button face in the state's colour, darker for the pushed state's frame.
Graphics::CSharedBitmapResource* ButtonFace(int state, int width, int height)
{
    return MakeImage(width, height, [=](int x, int y) {
        const bool edge = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
        const Core::CColor c = kStateColors[state];
        // The two-pixel border halves each channel, so the grey 150 becomes 75.
        return edge ? Core::CColor(c.r / 2, c.g / 2, c.b / 2) : c;
    });
}

// A white Cairo image divided into cells, into which drawers paint one at a time. It owns the
// image and the draw surface over it, and gives pixels back for checking.
class CPanel {
public:
    explicit CPanel(int rows)
        : m_image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCellWidth * kColumns, kCellHeight * rows))
    {
        cairo_t* cr = cairo_create(m_image);
        // A new ARGB32 image is transparent, so it is painted white to give every cell an opaque
        // background.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        m_surface = std::make_unique<Graphics::CairoDrawSurface>(cr);
        // Gives up only this function's reference; the draw surface must hold its own to go on
        // drawing.
        cairo_destroy(cr);
    }
    ~CPanel()
    {
        // The draw surface goes before the image it draws on; left to member destruction, it would
        // go after.
        m_surface.reset();
        cairo_surface_destroy(m_image);
    }
    void Draw(int row, int column, Graphics::I2DDrawer& drawer)
    {
        // Saving and restoring keeps this cell's translation and clip from adding to those of the
        // next one.
        m_surface->SaveState();
        // Row 2, column 3 starts at x 3 * 130 + 4 = 394 and y 2 * 44 + 4 = 92.
        m_surface->GetTransform().Translate(column * kCellWidth + 4, row * kCellHeight + 4);
        // Each drawer within its cell, as a widget host clips it.
        m_surface->GetPath().Clear();
        m_surface->GetPath().Rectangle(0, 0, kCellWidth - 8, kCellHeight - 8);
        m_surface->ClipWithPath();
        // The clip rectangle must not stay in the path, or the drawer's first shape would include
        // it.
        m_surface->GetPath().Clear();
        drawer.Draw(*m_surface);
        m_surface->RestoreState();
    }
    uint32_t Pixel(int x, int y)
    {
        // Cairo may hold back drawing, so it must be flushed before the bytes are read directly.
        // The stride is in bytes and can be more than the width needs. The mask drops alpha and
        // leaves 0xRRGGBB.
        cairo_surface_flush(m_image);
        const auto* row = cairo_image_surface_get_data(m_image) + y * cairo_image_surface_get_stride(m_image);
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
    }
    bool Write(const std::string& path) { return cairo_surface_write_to_png(m_image, path.c_str()) == CAIRO_STATUS_SUCCESS; }

private:
    cairo_surface_t* m_image;
    std::unique_ptr<Graphics::CairoDrawSurface> m_surface;
};

} // namespace

TEST(WidgetPanelPicture, EveryWidgetInEveryStateIsWrittenForAPersonToLookAt)
{
    TestSupport::CRangedParam param(0, 1, 0.65);
    DataModel::Controls::CParamControl control(&param);
    PushableWidget::StateValue pushable;
    Core::TValue<GUI::IWidgetBase::EWidgetState> widgetState;
    widgetState.SetValue(GUI::IWidgetBase::Normal);
    // Six rows for the widgets and a seventh for a second parameter value.
    CPanel panel(7);

    CParamKnobGraphics knob(control, pushable);
    // Must match the frame count KnobStrip is given below, or the strip would be cut at the wrong
    // heights.
    knob.SetFrameCount(31);
    CParamKnobGraphics button(control, pushable);
    button.SetFrameCount(2);
    CPushableImageWidgetGraphics action(pushable);
    for (int s = 0; s < kColumns; ++s) {
        knob.SetImage(s, KnobStrip(s, 31), nullptr);
        button.SetImage(s,
                        MakeImage(60, 60,
                                  [s](int x, int y) {
                                      // The 60 by 60 image holds two frames of 30 rows, the lower
                                      // one lit. Taking y modulo 30 puts the lamp at the same
                                      // place in both.
                                      const bool on = y >= 30;
                                      const bool lamp = x > 40 && x < 54 && (y % 30) > 8 && (y % 30) < 22;
                                      return lamp ? (on ? Core::CColor(0, 230, 0) : Core::CColor(30, 60, 30)) : kStateColors[s];
                                  }),
                        nullptr);
        action.SetImage(s, ButtonFace(s, 80, 30), nullptr);
    }
    knob.UpdateSize();
    button.UpdateSize();
    action.UpdateSize();

    CSkinParamLinearSliderGraphics slider(control, widgetState);
    CGUIImageParamLinearMeterGraphics meter(control, widgetState);
    slider.GetTrack().SetMarginBefore(4);
    slider.GetTrack().SetMarginAfter(4);
    for (int s = 0; s < 4; ++s) {
        slider.GetTrack().SetImage(true, s, ButtonFace(s, 110, 8), nullptr);
        slider.GetTrack().SetImage(false, s, MakeSolidImage(110, 8, {220, 220, 220}), nullptr);
        slider.GetThumb().GetCatalog().SetImageElement(s, ButtonFace(s, 9, 24), nullptr);
    }
    // The meter gets images for two states only: the disabled grey at 0 and green at 1.
    for (int s = 0; s < 2; ++s) {
        meter.GetTrack().SetImage(true, s, MakeSolidImage(110, 12, s ? Core::CColor(0, 200, 60) : kStateColors[0]), nullptr);
        meter.GetTrack().SetImage(false, s, MakeSolidImage(110, 12, {40, 40, 40}), nullptr);
    }
    slider.GetTrack().SetHorizontal(true);
    slider.GetTrack().UpdateSize();
    slider.UpdateSize();
    meter.GetTrack().UpdateSize();
    meter.UpdateSize();
    slider.UpdatePosition();
    meter.UpdatePosition();

    DataModel::CCaptureText text("-3.5 dB");
    CTextControlGraphics label(text, pushable, false);
    label.SetSize({120, 30});
    label.GetTextDrawer().SetBackgroundColor({250, 250, 240});
    for (int s = 0; s < kColumns; ++s)
        label.SetStateColor(s, kStateColors[s]);

    for (int s = 0; s < kColumns; ++s) {
        // The knob, button, action and label share this one state, so setting it once changes the
        // whole column.
        pushable.SetValue(static_cast<PushableWidget::EStateValue>(s));
        panel.Draw(0, s, knob);
        panel.Draw(1, s, button);
        panel.Draw(2, s, action);
        panel.Draw(3, s, label);
        // The slider's images stop at state 3, so the last column stays empty in rows 4 and 5.
        if (s < 4) {
            widgetState.SetValue(static_cast<GUI::IWidgetBase::EWidgetState>(s));
            panel.Draw(4, s, slider);
            panel.Draw(5, s, meter);
        }
    }
    // The last row repeats three widgets in the normal state at 0.2, to compare with 0.65 above.
    param.SetValue(0.2);
    pushable.SetValue(PushableWidget::kNormal);
    widgetState.SetValue(GUI::IWidgetBase::Normal);
    panel.Draw(6, 0, knob);
    panel.Draw(6, 1, slider);
    panel.Draw(6, 2, meter);

    // The face of each state's knob is drawn in that state's colour.
    for (int s = 0; s < kColumns; ++s) {
        const Core::CColor c = kStateColors[s];
        // The sample is at (18, 30) within the knob, 12.5 pixels below its centre. At 0.65 the
        // pointer is turned to the upper right, so face colour is found there. Normal blue {40,
        // 80, 200} packs to 0x2850C8.
        EXPECT_EQ(panel.Pixel(s * kCellWidth + 4 + 18, 4 + 30), (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b)
            << "state " << s;
    }
    const std::string path = (std::filesystem::path(::testing::TempDir()) / "skin_widgets_panel.png").string();
    // Stops the test on failure, since file_size throws when the file does not exist.
    ASSERT_TRUE(panel.Write(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    control.Disconnect();
}
