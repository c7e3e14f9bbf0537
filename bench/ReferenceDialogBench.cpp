// A full repaint of the reference dialog (30 controls, text in three sizes and three scripts)
// through the toolkit, against the same shapes and Pango layouts drawn directly with cairo: the
// reference makes its layouts once and draws them with pango_cairo_show_layout_line. Offscreen
// (into the window's backing image) and on the X11 back end under a private Xvfb server, where
// both sides copy their picture to a server window and wait for the server (skipped when no
// server can be started).
#include <benchmark/benchmark.h>

#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/COffscreenBackend.h"
#include "framework/gui/native/CX11Backend.h"
#include "tests/support/CXvfbServer.h"
#include "tests/support/gui/CReferenceDialog.h"

#include <X11/Xlib.h>
#include <cmath>
#include <pango/pangocairo.h>
#include <vector>

using namespace Vesk;
using namespace Vesk::GUI::Native;
using TestSupport::CReferenceDialog;

namespace {

// Both sides take their size from the dialog itself, so they paint the same number of pixels.
constexpr int kWidth = CReferenceDialog::kWidth;
constexpr int kHeight = CReferenceDialog::kHeight;

// The dialog through the toolkit: a window whose content view holds the panel and its controls.
class CToolkitDialog {
public:
    // The window is built on the address of the content view, so the view has to be declared
    // before it. The back end is held by reference: callers create it before this object, so that
    // it is destroyed after it.
    explicit CToolkitDialog(INativeBackend& backend) : m_window(&m_content)
    {
        m_content.SetFrame({0, 0, kWidth, kHeight});
        m_window.BindBackend(&backend, backend.CreateWindow(kWidth, kHeight, "Lumbra reference dialog"));
        m_back.SetSize({kWidth, kHeight});
        (void)m_back.CreateIn(m_content);
        (void)m_dialog.Build(m_back);
    }
    void RepaintAll()
    {
        // The whole view is marked before each display call, so that every pass paints the full
        // dialog and not just what changed.
        m_content.SetNeedsDisplay(true);
        benchmark::DoNotOptimize(m_window.DisplayIfNeeded());
    }

private:
    CNativeView m_content;
    CNativeWindow m_window;
    TestSupport::CFilledWidget m_back{Core::CColor{236, 236, 236}};
    CReferenceDialog m_dialog;
};

enum class EShape { kRounded, kSquare, kFlat, kCheckBox, kTickedCheckBox, kDropDown };

// One control as the reference draws it: a shape, then one line of text in its box.
struct ReferenceItem {
    // Position within the dialog. DrawItem moves the origin here, so the shape, mark and text all
    // use coordinates from the item's own corner.
    double x, y, width, height;
    EShape shape;
    uint32_t face;
    uint32_t border;
    double textX, textWidth; // relative to the item
    // Only 1 is tested for when drawing; any other value gives left alignment.
    int alignment;           // 0 left, 1 centre
    uint32_t ink;
    // Null for an item without text. Copying the item copies the pointer without taking a
    // reference; CReferenceDrawing releases it once, from its vector.
    PangoLayout* layout = nullptr;
};

void SetRGB(cairo_t* cr, uint32_t rgb)
{
    // Colours are 0xRRGGBB: 0x3A76D6 splits into 58, 118 and 214, which become about 0.227, 0.463
    // and 0.839.
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

void RoundedBox(cairo_t* cr, double x, double y, double w, double h)
{
    // The radius is 4 unless a side is shorter than 8: a box 6 high gets 3, so that opposite
    // corners never overlap.
    const double r = std::min(4.0, std::min(w, h) / 2.0);
    cairo_new_path(cr);
    // Clockwise from the top right corner. Cairo joins each arc to the end of the one before with
    // a straight line, which gives three of the sides; closing the path adds the top one.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2.0, 0.0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0.0, M_PI / 2.0);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2.0, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3.0 * M_PI / 2.0);
    cairo_close_path(cr);
}

// The same dialog drawn straight with cairo and prepared Pango layouts.
class CReferenceDrawing {
public:
    // The default font map belongs to Pango and is not released here, while the context is this
    // object's own. AddItems makes layouts from the context, so it runs once the members are
    // ready.
    CReferenceDrawing() : m_context(pango_font_map_create_context(pango_cairo_font_map_get_default())) { AddItems(); }
    ~CReferenceDrawing()
    {
        for (ReferenceItem& item : m_items) {
            if (item.layout)
                g_object_unref(item.layout);
        }
        g_object_unref(m_context);
    }
    // A copy would hold the same layout and context pointers and release them a second time.
    CReferenceDrawing(const CReferenceDrawing&) = delete;
    CReferenceDrawing& operator=(const CReferenceDrawing&) = delete;

    void Draw(cairo_t* cr)
    {
        SetRGB(cr, 0xECECEC);
        cairo_paint(cr);
        // Items are painted in the order they were added, later ones on top: the panel at (320,
        // 10) has to come before the two tabs and the square that lie over it.
        for (const ReferenceItem& item : m_items)
            DrawItem(cr, item);
    }

private:
    void Add(double x, double y, double w, double h, EShape shape, uint32_t face, const char* text, double points, int alignment,
             uint32_t ink = 0x141414, double textX = 6.0)
    {
        // The text box is inset by textX on both sides: a button 86 wide with the default 6 leaves
        // 74 for its text.
        ReferenceItem item{x, y, w, h, shape, face, 0x969696, textX, w - 2 * textX, alignment, ink};
        if (text) {
            item.layout = pango_layout_new(m_context);
            PangoFontDescription* font = pango_font_description_from_string("sans-serif");
            // An absolute size is in device units, independent of the font map's resolution: 13 is
            // stored as 13 * 1024 = 13312.
            pango_font_description_set_absolute_size(font, points * PANGO_SCALE);
            // The layout takes its own copy of the description, which can therefore be freed
            // straight away.
            pango_layout_set_font_description(item.layout, font);
            pango_font_description_free(font);
            pango_layout_set_text(item.layout, text, -1);
        }
        m_items.push_back(item);
    }

    void AddItems()
    {
        Add(10, 10, 150, 25, EShape::kDropDown, 0xF6F6F6, "48 kHz \xE2\x80\x93 \xE6\xA8\x99\xE6\xBA\x96", 13, 0, 0x141414, 8);
        Add(CReferenceDialog::kLabelX, CReferenceDialog::kLabelY, CReferenceDialog::kLabelWidth, CReferenceDialog::kLabelHeight,
            EShape::kFlat, 0xECECEC, TestSupport::kMixedScriptsText, CReferenceDialog::kLabelPoints, 0, 0x141414, 0);
        Add(CReferenceDialog::kEditX, CReferenceDialog::kEditY, 300, 24, EShape::kSquare, 0xFFFFFF,
            TestSupport::kMixedScriptsText, 13, 0, 0x141414, 4);
        // Without text no layout is made, and the size and alignment passed here have no effect.
        Add(320, 10, 150, 150, EShape::kFlat, 0xECECEC, nullptr, 13, 0);
        Add(320, 40, 130, 100, EShape::kSquare, 0x78AA78, nullptr, 13, 0);
        Add(322, 14, 63, 24, EShape::kRounded, 0x3A76D6, "Mixer", 13, 1, 0xFFFFFF, 4);
        Add(385, 14, 63, 24, EShape::kRounded, 0xE6E6E6, "\xCE\x95\xCF\x86\xE6\x9E\x9C", 13, 1, 0x141414, 4);
        const char* buttons[] = {"OK",  "Cancel", "Apply", "\xE9\x81\xA9\xE7\x94\xA8", "\xCE\x86\xCE\xBA\xCF\x85\xCF\x81\xCE\xBF",
                                 "Help"};
        const char* checks[] = {"Loop", "Solo", "Mute", "\xE5\x86\x8D\xE7\x94\x9F", "\xCE\xA3\xCF\x8C\xCE\xBB\xCE\xBF", "Sync"};
        // Three columns by two rows: i = 4 is column 1, row 1, which puts its button at (106, 153)
        // and its check box at (105, 214). Only the first button has the blue face and white text.
        for (int i = 0; i < 6; ++i) {
            Add(11 + (i % 3) * 95, 121 + (i / 3) * 32, 86, 23, EShape::kRounded, i == 0 ? 0x3A76D6 : 0xECECEC, buttons[i], 13, 1,
                i == 0 ? 0xFFFFFF : 0x141414);
            // The text starts at 20 to clear the box drawn at the left. The same inset on the
            // right leaves 50 of the 90 for the text.
            Add(10 + (i % 3) * 95, 190 + (i / 3) * 24, 90, 20, i % 2 == 0 ? EShape::kTickedCheckBox : EShape::kCheckBox, 0xFFFFFF,
                checks[i], 13, 0, 0x141414, 20);
        }
        const double points[] = {10, 13, 18};
        const char* labels[] = {"Input gain", "\xE5\x85\xA5\xE5\x8A\x9B\xE3\x82\xB2\xE3\x82\xA4\xE3\x83\xB3", "Output level",
                                "\xCE\x88\xCE\xBE\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82"};
        // The column picks the label and the row the size: i = 6 is "Output level" in size 13 at
        // (240, 284).
        for (int i = 0; i < 12; ++i)
            Add(10 + (i % 4) * 115, 250 + (i / 4) * 34, 110, 30, EShape::kFlat, 0xECECEC, labels[i % 4], points[i / 4], 1,
                0x141414, 0);
    }

    static void DrawShape(cairo_t* cr, const ReferenceItem& item)
    {
        switch (item.shape) {
        // A line one unit wide is centred on its path. The half-unit inset makes it cover whole
        // pixels; on whole coordinates it would be smeared over two.
        case EShape::kRounded: RoundedBox(cr, 0.5, 0.5, item.width - 1, item.height - 1); break;
        case EShape::kSquare: cairo_rectangle(cr, 0.5, 0.5, item.width - 1, item.height - 1); break;
        case EShape::kFlat:
            // A flat item returns early, without border or mark.
            SetRGB(cr, item.face);
            cairo_rectangle(cr, 0, 0, item.width, item.height);
            cairo_fill(cr);
            return;
        case EShape::kCheckBox:
        // In an item 20 high the path starts at (1.5, 3.5), so the box with its border fills 14 by
        // 14 pixels from (1, 3).
        case EShape::kTickedCheckBox: cairo_rectangle(cr, 1.5, (item.height - 14) / 2 + 0.5, 13, 13); break;
        case EShape::kDropDown: RoundedBox(cr, 1.5, 1.5, item.width - 3, item.height - 3); break;
        }
        SetRGB(cr, item.face);
        // The path is kept for the border, which is stroked second because its inner half lies
        // over the fill.
        cairo_fill_preserve(cr);
        SetRGB(cr, item.border);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        DrawMark(cr, item);
    }

    // The tick of a ticked check box, the arrow of a drop-down list.
    static void DrawMark(cairo_t* cr, const ReferenceItem& item)
    {
        if (item.shape == EShape::kTickedCheckBox) {
            // The same top as the box has in DrawShape; the two have to change together. At height
            // 20 the tick runs through (4, 10), (7, 13) and (12, 6).
            const double top = (item.height - 14) / 2;
            SetRGB(cr, 0x1E5ABE);
            cairo_set_line_width(cr, 2.0);
            cairo_move_to(cr, 4.0, top + 7.0);
            cairo_line_to(cr, 7.0, top + 10.0);
            cairo_line_to(cr, 12.0, top + 3.0);
            cairo_stroke(cr);
        } else if (item.shape == EShape::kDropDown) {
            // For the list 150 wide and 25 high the arrow's tip is at (139, 14.5), its ends 4 to
            // either side and 4 higher.
            const double x = item.width - 11.0;
            const double y = item.height / 2.0;
            SetRGB(cr, 0x141414);
            cairo_set_line_width(cr, 1.5);
            cairo_move_to(cr, x - 4.0, y - 2.0);
            cairo_line_to(cr, x, y + 2.0);
            cairo_line_to(cr, x + 4.0, y - 2.0);
            cairo_stroke(cr);
        }
    }

    static void DrawItem(cairo_t* cr, const ReferenceItem& item)
    {
        // Saving and restoring confines the translation and the clip to this item. Otherwise
        // offsets would add up, and each clip would cut into the one before.
        cairo_save(cr);
        cairo_translate(cr, item.x, item.y);
        DrawShape(cr, item);
        if (item.layout) {
            // Only the first line of a layout is drawn. The line belongs to the layout and is not
            // released here.
            PangoLayoutLine* line = pango_layout_get_line_readonly(item.layout, 0);
            PangoRectangle logical;
            pango_layout_line_get_extents(line, nullptr, &logical);
            const double width = logical.width / double(PANGO_SCALE);
            const double height = logical.height / double(PANGO_SCALE);
            // Text 40 wide in a box of 74 starting at 6 is drawn from 23. Text wider than its box
            // sticks out equally on both sides, and the clip cuts it.
            const double x = item.alignment == 1 ? item.textX + (item.textWidth - width) / 2.0 : item.textX;
            cairo_rectangle(cr, item.textX, 0, item.textWidth, item.height);
            cairo_clip(cr);
            SetRGB(cr, item.ink);
            cairo_move_to(cr, x, (item.height - height) / 2.0 - logical.y / double(PANGO_SCALE));
            pango_cairo_show_layout_line(cr, line);
        }
        cairo_restore(cr);
    }

    PangoContext* m_context;
    std::vector<ReferenceItem> m_items;
};

void ToolkitOffscreen(benchmark::State& state)
{
    COffscreenBackend backend;
    CToolkitDialog dialog(backend);
    // One repaint before the loop keeps first-time work out of the measurement.
    dialog.RepaintAll();
    for (auto _ : state)
        dialog.RepaintAll();
}

void ReferenceOffscreen(benchmark::State& state)
{
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    CReferenceDrawing drawing;
    for (auto _ : state) {
        cairo_t* cr = cairo_create(image);
        drawing.Draw(cr);
        cairo_destroy(cr);
        cairo_surface_flush(image);
        // Nothing here reads the pixels, so the compiler is told to treat memory as used.
        benchmark::ClobberMemory();
    }
    cairo_surface_destroy(image);
}

void ToolkitX11(benchmark::State& state)
{
    TestSupport::CXvfbServer server;
    CX11Backend backend;
    // The display name is asked for only once the server has started. The server is declared
    // before the back end and so outlives it.
    if (!server.Start() || !backend.Open(server.GetDisplayName().c_str())) {
        state.SkipWithError("no Xvfb server");
        return;
    }
    CToolkitDialog dialog(backend);
    dialog.RepaintAll();
    for (auto _ : state) {
        dialog.RepaintAll();
        // Waits until the server has handled the requests; otherwise the pass would end with
        // drawing still queued. False keeps waiting events in the queue.
        XSync(backend.GetDisplay(), False);
    }
}

// Drawn into an image, as the toolkit's backing, then copied to a server window the same way.
void ReferenceX11(benchmark::State& state)
{
    TestSupport::CXvfbServer server;
    CX11Backend backend;
    if (!server.Start() || !backend.Open(server.GetDisplayName().c_str())) {
        state.SkipWithError("no Xvfb server");
        return;
    }
    const NativeWindowId window = backend.CreateWindow(kWidth, kHeight, "Lumbra reference drawing");
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    CReferenceDrawing drawing;
    for (auto _ : state) {
        cairo_t* cr = cairo_create(image);
        drawing.Draw(cr);
        cairo_destroy(cr);
        cairo_surface_flush(image);
        // Only the context made here is destroyed below; the surface stays with the back end.
        cairo_t* copy = cairo_create(backend.GetWindowSurface(window));
        cairo_set_source_surface(copy, image, 0, 0);
        // Replaces the window's pixels instead of blending, which suffices because Draw paints the
        // whole image opaque.
        cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
        cairo_paint(copy);
        cairo_destroy(copy);
        backend.FlushWindow(window);
        XSync(backend.GetDisplay(), False);
    }
    cairo_surface_destroy(image);
}

} // namespace

// Toolkit and reference stand in pairs, so the results to compare come next to each other.
BENCHMARK(ToolkitOffscreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReferenceOffscreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(ToolkitX11)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReferenceX11)->Unit(benchmark::kMicrosecond);
