// Draws the images of the mixer's default skin into the folder given as the only argument, and the
// effect editor's into "../Effect/default" beside it: knob
// and meter film strips, the fader, the labelled switches and buttons, and the fields behind texts.
// Every picture is drawn here with cairo; the skin uses no other artwork.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Runs once from the command line: main sets the output folder, then calls one drawing function
// per picture with its file name, size and colours. A drawing function makes an in-memory cairo
// surface, paints it and passes it to Save, which writes the PNG and releases the surface. The
// folder and the failure count are shared globals, so calls write to whichever folder was set
// last. Main switches folders near its end, and the calls after that reuse names such as knob.png,
// so their order matters. A failed write does not stop the run but turns up in the exit code.
constexpr double kPi = 3.14159265358979323846;

// Channels run from 0 to 1, as cairo takes them. Opacity is not part of a colour; it is passed to
// SetColour separately.
struct SColour {
    double r;
    double g;
    double b;
};

constexpr SColour kPanel{0.17, 0.19, 0.21};
constexpr SColour kOrange{0.96, 0.62, 0.18};
constexpr SColour kTeal{0.22, 0.78, 0.80};
constexpr SColour kRed{0.90, 0.22, 0.20};
constexpr SColour kYellow{0.96, 0.82, 0.20};
constexpr SColour kGreen{0.30, 0.82, 0.38};
constexpr SColour kBlue{0.30, 0.58, 0.96};
constexpr SColour kAmber{0.95, 0.55, 0.10};

// Save puts a slash and the file name after this. It has to be set before the first drawing call,
// and changing it redirects the pictures saved from then on.
std::string g_folder;
// Counts the pictures that could not be written; main returns 1 when it is not zero.
int g_failures = 0;

// The colour stays the context's source for fills, strokes and text until another source is set,
// so one call can serve several shapes.
void SetColour(cairo_t* cr, const SColour& c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Adds an outline to the path without painting it, so the caller decides whether to fill, stroke
// or do both. Cairo's y axis points down, so growing angles turn clockwise: -kPi / 2 is the top
// and 0 the right. The four corner arcs run clockwise from the top right, and cairo_arc itself
// draws the straight side from the end of one arc to the start of the next.
void RoundedRectangle(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // Keeps the first arc from being joined by a line to a point that an earlier path left behind.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    // Draws the top side, from the end of the top left arc back to where the first arc began.
    cairo_close_path(cr);
}

// Selects bold sans of the given size, made smaller where the text would be wider than the room:
// no label is cut at its picture's edge.
void SelectFittedFont(cairo_t* cr, const char* text, double size, double room)
{
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    // Measured at the full size first; the result depends on the font and size set just before.
    cairo_text_extents(cr, text, &extents);
    // The ink of the last letter can reach past its advance, so the larger of the two widths
    // counts.
    const double width = std::max(extents.x_advance, extents.x_bearing + extents.width);
    // Shrinks in proportion: a text 40 wide at size 8 with a room of 27 gets size 5.4. Text that
    // fits keeps its size, and the test for a positive width keeps an empty text from dividing by
    // zero.
    if (width > room && width > 0.0)
        cairo_set_font_size(cr, size * room / width);
}

// Text centred on (x, y), bold sans of the given size, at most room wide.
void CentredText(cairo_t* cr, const char* text, double x, double y, double size, double room)
{
    // Must come before the measuring below, because the extents are those of the font size now in
    // force.
    SelectFittedFont(cr, text, size, room);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    // Centres the ink, not the advance or the line height. The bearings lead from the text's
    // origin to the top left of its ink, and y_bearing is negative for ink above the baseline:
    // with y 8, height 6 and y_bearing -6 the baseline is 11 and the ink spans 5 to 11.
    cairo_move_to(cr, x - extents.width / 2 - extents.x_bearing, y - extents.height / 2 - extents.y_bearing);
    cairo_show_text(cr, text);
}

// Takes over the surface and destroys it whether or not the write worked, so a caller must not use
// it afterwards. A surface that cairo could not create fails here as well, which is why the
// drawing functions check no status. The folder must exist already; nothing here creates it.
void Save(cairo_surface_t* surface, const char* name)
{
    const std::string path = g_folder + "/" + name;
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        ++g_failures;
    }
    cairo_surface_destroy(surface);
}

// A knob film strip: frames stacked top to bottom, the value arc sweeping 270 degrees.
void DrawKnob(const char* name, int size, int frames, const SColour& accent, bool bipolar)
{
    // A new image surface starts fully transparent, so whatever is not painted lets the background
    // show through.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size * frames);
    cairo_t* cr = cairo_create(surface);
    const double c = size / 2.0;
    // With y pointing down this is the lower left. Adding the sweep ends at the lower right, which
    // leaves a quarter turn open at the bottom.
    const double start = 0.75 * kPi;
    const double sweep = 1.5 * kPi;
    for (int f = 0; f < frames; ++f) {
        // Runs from 0 to 1 with both ends included: of 61 frames, frame 30 is exactly 0.5, the
        // centre position. A single frame would divide by zero and is drawn at 0 instead.
        const double t = frames > 1 ? double(f) / (frames - 1) : 0.0;
        const double y = f * size + c;
        // The ring's outer edge is at 0.42 plus half of the 0.09 line width, 0.465 of the size.
        // That is below 0.5, so no frame paints into its neighbour in the strip.
        const double ring = size * 0.42;
        // Set again for each frame, since the outline and the pointer below change the width.
        cairo_set_line_width(cr, size * 0.09);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SColour track{0.08, 0.09, 0.10};
        SetColour(cr, track);
        cairo_arc(cr, c, y, ring, start, start + sweep);
        cairo_stroke(cr);
        SetColour(cr, accent);
        // A bipolar knob's arc grows from the middle of the sweep, which points straight up, to
        // either side.
        const double from = bipolar ? start + sweep / 2 : start;
        const double to = start + sweep * t;
        // At the starting value there is no arc to draw; with round caps, a stroke of no length
        // would still leave a dot.
        if (std::fabs(to - from) > 1e-3) {
            // Left of the centre the arc has to run backwards. Given an end angle below the start,
            // cairo_arc adds full turns to the end and would paint the long way round.
            if (to > from)
                cairo_arc(cr, c, y, ring, from, to);
            else
                cairo_arc_negative(cr, c, y, ring, from, to);
            cairo_stroke(cr);
        }
        // Body: a dark cap lit from above.
        const double body = size * 0.31;
        cairo_pattern_t* shade = cairo_pattern_create_linear(0, y - body, 0, y + body);
        cairo_pattern_add_color_stop_rgb(shade, 0, 0.42, 0.44, 0.47);
        cairo_pattern_add_color_stop_rgb(shade, 1, 0.16, 0.17, 0.19);
        cairo_set_source(cr, shade);
        cairo_arc(cr, c, y, body, 0, 2 * kPi);
        // Keeps the circle in the path so that the stroke below outlines the same shape.
        cairo_fill_preserve(cr);
        // The context holds its own reference to the pattern, so this one can go while the pattern
        // is still its source.
        cairo_pattern_destroy(shade);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        const double angle = start + sweep * t;
        cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
        // The pointer is 2.4 pixels wide on a 40 pixel knob; the lower limit keeps it visible on
        // very small ones.
        cairo_set_line_width(cr, std::max(1.5, size * 0.06));
        cairo_move_to(cr, c + std::cos(angle) * body * 0.25, y + std::sin(angle) * body * 0.25);
        cairo_line_to(cr, c + std::cos(angle) * body * 0.9, y + std::sin(angle) * body * 0.9);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    Save(surface, name);
}

// The fader's slot with its scale marks.
void DrawFaderTrack(const char* name, int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 0.75, 0.77, 0.80, 0.55);
    cairo_set_line_width(cr, 1);
    for (int i = 0; i <= 10; ++i) {
        // Eleven marks, inset by 7.5 at both ends: at a height of 190 they are 17.5 apart, from
        // 7.5 to 182.5.
        const double y = 7.5 + (height - 15.0) * i / 10.0;
        // The first, middle and last marks are the long ones.
        const double len = i % 5 == 0 ? 6 : 3;
        // Half a pixel puts a line one pixel wide onto a single row; on a whole number it would
        // blur over two.
        cairo_move_to(cr, 0, std::floor(y) + 0.5);
        cairo_line_to(cr, len, std::floor(y) + 0.5);
        cairo_move_to(cr, width - len, std::floor(y) + 0.5);
        cairo_line_to(cr, width, std::floor(y) + 0.5);
    }
    cairo_stroke(cr);
    // The radius is half the slot's width of 5, which makes its ends round.
    RoundedRectangle(cr, width / 2.0 - 2.5, 4, 5, height - 8, 2.5);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.06);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_stroke(cr);
    cairo_destroy(cr);
    Save(surface, name);
}

// Shaded light, dark, light from top to bottom, with a dark line across the middle that shows the
// position.
void DrawFaderThumb(const char* name, int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // The half pixel inset keeps the whole one pixel outline inside the picture; the other framed
    // pictures do the same.
    RoundedRectangle(cr, 0.5, 0.5, width - 1, height - 1, 2.5);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(shade, 0, 0.86, 0.87, 0.89);
    cairo_pattern_add_color_stop_rgb(shade, 0.5, 0.55, 0.57, 0.60);
    cairo_pattern_add_color_stop_rgb(shade, 1, 0.78, 0.79, 0.81);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.05, 0.05, 0.05);
    // At a height of 14 this is 7, and a line two pixels wide then covers rows 6 and 7 exactly.
    cairo_move_to(cr, 3, height / 2.0);
    cairo_line_to(cr, width - 3, height / 2.0);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_destroy(cr);
    Save(surface, name);
}

// A segmented meter bar: unlit (the track) or lit from green at the bottom to red at the top.
void DrawMeter(const char* name, int width, int height, bool lit)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.04, 0.05, 0.05);
    cairo_paint(cr);
    // Segments of two pixels with a gap of one, counted up from the bottom. At a height of 190 the
    // last has y 1 and is cut to one row by the top edge. Lit and unlit pictures share these
    // positions, so one can lie over the other.
    for (int y = height - 3; y > 0; y -= 3) {
        const double level = 1.0 - double(y) / height;
        // On the scale DrawMeterScale draws, 0.7 is -18 dB and 0.88 about -7 dB. At a height of
        // 190 the red begins with the segment at y 22, whose level is 0.884.
        SColour c = level > 0.88 ? kRed : level > 0.7 ? kYellow : kGreen;
        SetColour(cr, c, lit ? 1.0 : 0.14);
        cairo_rectangle(cr, 1, y - 2, width - 2, 2);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    Save(surface, name);
}

// A horizontal meter bar of the effect editor, lit from green on the left to red on the right.
void DrawHorizontalMeter(const char* name, int width, int height, bool lit)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.04, 0.05, 0.05);
    cairo_paint(cr);
    // Stops while a segment still fits whole before the right edge: at a width of 160 the last
    // covers columns 157 and 158.
    for (int x = 1; x + 2 < width; x += 3) {
        const double level = double(x) / width;
        SColour c = level > 0.88 ? kRed : level > 0.7 ? kYellow : kGreen;
        SetColour(cr, c, lit ? 1.0 : 0.14);
        cairo_rectangle(cr, x, 1, 2, height - 2);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    Save(surface, name);
}

// A two-frame switch (off above, on below) with its label, or a label of its own for each frame.
void DrawSwitch(const char* name, int width, int height, const char* label, const SColour& on, const char* offLabel = nullptr)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height * 2);
    cairo_t* cr = cairo_create(surface);
    for (int f = 0; f < 2; ++f) {
        const double y = f * height;
        RoundedRectangle(cr, 0.5, y + 0.5, width - 1, height - 1, 3);
        // Gradient points are in picture coordinates, so they move down with the frame.
        cairo_pattern_t* shade = cairo_pattern_create_linear(0, y, 0, y + height);
        if (f == 0) {
            cairo_pattern_add_color_stop_rgb(shade, 0, 0.30, 0.32, 0.35);
            cairo_pattern_add_color_stop_rgb(shade, 1, 0.21, 0.23, 0.25);
        } else {
            cairo_pattern_add_color_stop_rgb(shade, 0, std::min(1.0, on.r * 1.15), std::min(1.0, on.g * 1.15),
                                             std::min(1.0, on.b * 1.15));
            cairo_pattern_add_color_stop_rgb(shade, 1, on.r * 0.8, on.g * 0.8, on.b * 0.8);
        }
        cairo_set_source(cr, shade);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(shade);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // Light text on the dark face, dark text on the lit one.
        if (f == 0)
            cairo_set_source_rgb(cr, 0.78, 0.80, 0.82);
        else
            cairo_set_source_rgb(cr, 0.08, 0.08, 0.08);
        // The separate label applies to the off frame alone; without one, both frames carry the
        // same text. The room leaves two pixels free at each side.
        CentredText(cr, f == 0 && offLabel != nullptr ? offLabel : label, width / 2.0, y + height / 2.0, height * 0.5,
                    width - 4.0);
    }
    cairo_destroy(cr);
    Save(surface, name);
}

// A momentary switch: its face at rest and pushed, in two files.
void DrawPushable(const char* up, const char* down, int width, int height, const char* label, const SColour& on)
{
    // Writes the two-frame strip under the name of the face at rest; it serves as an intermediate
    // and is replaced below.
    DrawSwitch(up, width, height, label, on);
    const std::string path = g_folder + "/" + up;
    // The strip is read completely into memory here, before the loop overwrites its file.
    cairo_surface_t* both = cairo_image_surface_create_from_png(path.c_str());
    for (int f = 0; f < 2; ++f) {
        cairo_surface_t* face = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(face);
        // Shifts the strip up so that frame f lies at the top; the small surface cuts off the
        // other one. For the pushed face at height 16 the offset is -16.
        cairo_set_source_surface(cr, both, 0, -f * height);
        cairo_paint(cr);
        cairo_destroy(cr);
        Save(face, f == 0 ? up : down);
    }
    cairo_surface_destroy(both);
}

// A one-frame button face with its label.
void DrawButton(const char* name, int width, int height, const char* label)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    RoundedRectangle(cr, 0.5, 0.5, width - 1, height - 1, 3);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(shade, 0, 0.36, 0.38, 0.41);
    cairo_pattern_add_color_stop_rgb(shade, 1, 0.24, 0.26, 0.28);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.7);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.88, 0.89, 0.90);
    CentredText(cr, label, width / 2.0, height / 2.0, height * 0.5, width - 4.0);
    cairo_destroy(cr);
    Save(surface, name);
}

// A recessed field that texts and menus sit on.
void DrawField(const char* name, int width, int height, bool withArrow)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    RoundedRectangle(cr, 0.5, 0.5, width - 1, height - 1, 3);
    cairo_set_source_rgb(cr, 0.07, 0.08, 0.09);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.10);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (withArrow) {
        SetColour(cr, kOrange);
        // The arrow's centre sits 8 pixels from the right edge, so in a field 64 wide it spans 53
        // to 59.
        const double x = width - 8;
        const double y = height / 2.0;
        cairo_move_to(cr, x - 3, y - 1.5);
        cairo_line_to(cr, x + 3, y - 1.5);
        cairo_line_to(cr, x, y + 2);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    Save(surface, name);
}

// A transparent track with the peak-hold line as its thumb.
void DrawHold(const char* name, int width, int height)
{
    // Saved without any drawing, as a new surface is already transparent.
    cairo_surface_t* track = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    Save(track, name);
    cairo_surface_t* thumb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, 2);
    cairo_t* cr = cairo_create(thumb);
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
    cairo_paint(cr);
    cairo_destroy(cr);
    // This name is fixed, unlike the track's: a second call into the same folder would overwrite
    // the line.
    Save(thumb, "meter_hold_line.png");
}

// The brand mark of the top bar: concentric arcs like a signal spreading out.
void DrawLogo(const char* name, int size)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    const double c = size / 2.0;
    SetColour(cr, kOrange);
    cairo_arc(cr, c, c, size * 0.12, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_set_line_width(cr, size * 0.08);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 1; i <= 2; ++i) {
        SetColour(cr, i == 1 ? kOrange : kTeal);
        // The right arc and the left one below are stroked separately; in one path cairo would
        // join them with a line across the mark. The outer radius is 0.42 of the size, and half
        // the line width brings it to 0.46, still inside the picture.
        cairo_arc(cr, c, c, size * (0.12 + 0.15 * i), -0.3 * kPi, 0.3 * kPi);
        cairo_stroke(cr);
        cairo_arc(cr, c, c, size * (0.12 + 0.15 * i), 0.7 * kPi, 1.3 * kPi);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    Save(surface, name);
}

// An insert's name field in two frames: empty (dark) above, holding something (lit edge) below.
void DrawSlotField(const char* name, int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height * 2);
    cairo_t* cr = cairo_create(surface);
    for (int f = 0; f < 2; ++f) {
        const double y = f * height;
        RoundedRectangle(cr, 0.5, y + 0.5, width - 1, height - 1, 3);
        if (f == 0)
            cairo_set_source_rgb(cr, 0.07, 0.08, 0.09);
        else
            cairo_set_source_rgb(cr, 0.11, 0.20, 0.22);
        cairo_fill_preserve(cr);
        if (f == 0)
            cairo_set_source_rgba(cr, 1, 1, 1, 0.10);
        else
            SetColour(cr, kTeal, 0.9);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    Save(surface, name);
}

// The mark of a missing plug-in over an insert's field: nothing above, a red frame below.
void DrawSlotMissing(const char* name, int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height * 2);
    cairo_t* cr = cairo_create(surface);
    // Starts one height down, so the upper frame stays transparent.
    RoundedRectangle(cr, 0.5, height + 0.5, width - 1, height - 1, 3);
    // Partly transparent, so that the field underneath still shows through the red.
    SetColour(cr, kRed, 0.35);
    cairo_fill_preserve(cr);
    SetColour(cr, kRed);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_destroy(cr);
    Save(surface, name);
}

// The meters' dB scale: 0 dB at the top, -60 dB at the bottom (the meters' range), labelled every
// 10 dB with a tick every 5 dB.
void DrawMeterScale(const char* name, int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 8);
    for (int db = 0; db >= -60; db -= 5) {
        // Linear in dB over the full height: at 190, 0 dB is at 0.5, -30 dB at 94.5 and -60 dB at
        // 189.5, the last row.
        const double y = std::floor((height - 1) * (-db / 60.0)) + 0.5;
        cairo_set_source_rgba(cr, 0.68, 0.71, 0.75, 1.0);
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, db % 10 == 0 ? 3 : 2, y);
        cairo_stroke(cr);
        if (db % 10 != 0)
            continue;
        // Labels leave out the minus sign: -20 dB reads 20.
        const std::string text = std::to_string(-db);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text.c_str(), &extents);
        double top = y - extents.height / 2 - extents.y_bearing;
        // Despite its name this is the baseline. The limits keep the 0 and the 60 whole at the
        // picture's edges, where centring on the tick would cut them in half. The picture must be
        // at least as high as a label, since std::clamp needs its lower limit not to exceed the
        // upper.
        top = std::clamp(top, -extents.y_bearing, height - 0.0);
        // Aligned to the right by the advance, so numbers of one and two digits end together.
        cairo_move_to(cr, width - extents.x_advance, top);
        cairo_show_text(cr, text.c_str());
    }
    cairo_destroy(cr);
    Save(surface, name);
}

// The master's recording light: a red dot and "REC".
void DrawRecordingLight(const char* name, int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    SetColour(cr, kRed);
    cairo_arc(cr, height / 2.0, height / 2.0, height * 0.3, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.95, 0.40, 0.36);
    // The text starts at height + 2, so this room leaves one pixel at the right: for 64 by 14 it
    // is 47, from 16 to 63.
    SelectFittedFont(cr, "RECORDING", height * 0.55, width - height - 3.0);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, "RECORDING", &extents);
    cairo_move_to(cr, height + 2, height / 2.0 - extents.height / 2 - extents.y_bearing);
    cairo_show_text(cr, "RECORDING");
    cairo_destroy(cr);
    Save(surface, name);
}

} // namespace

// Returns 0 when all pictures were written, 1 when at least one was not, and 2 for a wrong number
// of arguments, in which case nothing is drawn.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <images folder>\n", argv[0]);
        return 2;
    }
    g_folder = argv[1];
    (void)kPanel;
    // The strips are 72 pixels wide with 4 pixels of margin: their controls fit in 64.
    constexpr int kHalf = 31;
    // Shared by the fader track, the meters, their scale and the hold line, so that their heights
    // match; change it here for all of them.
    constexpr int kFaderHeight = 190;
    DrawKnob("knob.png", 40, 61, kOrange, false);
    DrawKnob("knob_pan.png", 30, 61, kTeal, true);
    DrawKnob("knob_small.png", 30, 61, kTeal, false);
    DrawFaderTrack("fader_track.png", 26, kFaderHeight);
    DrawFaderThumb("fader_thumb.png", 26, 14);
    DrawMeter("meter.png", 5, kFaderHeight, false);
    DrawMeter("meter_lit.png", 5, kFaderHeight, true);
    DrawMeterScale("meter_scale.png", 16, kFaderHeight);
    DrawSwitch("mute.png", kHalf, 18, "M", kRed);
    DrawSwitch("solo.png", kHalf, 18, "S", kYellow);
    DrawSwitch("arm.png", kHalf, 16, "REC", kRed);
    const char* slots[] = {"1", "2", "3", "4"};
    // Writes fx1.png to fx4.png. At 15 pixels each, the four take 60 of the 64 available.
    for (int i = 0; i < 4; ++i)
        DrawSwitch(("fx" + std::string(slots[i]) + ".png").c_str(), 15, 16, slots[i], kAmber);
    DrawSlotField("slot.png", 48, 16);
    DrawSlotMissing("slot_missing.png", 48, 16);
    // One row of the table below, filled by position, so the order of these fields must match the
    // rows. The height is 16 for all of them.
    struct SLabelled {
        const char* file;
        const char* label;
        SColour on;
        int width;
    };
    const SLabelled labelled[] = {
        {"send.png", "SEND", kGreen, kHalf},    {"receive.png", "RECV", kGreen, kHalf}, {"upnp.png", "UPNP", kBlue, 36},
        {"drift.png", "DRIFT", kBlue, 36},      {"synced.png", "SYNC", kBlue, kHalf},   {"to_me.png", "ME", kTeal, kHalf},
        {"to_others.png", "NET", kTeal, kHalf}, {"to_master.png", "MST", kTeal, kHalf}, {"to_aux.png", "AUX", kTeal, kHalf},
        {"limiter.png", "LIM", kOrange, kHalf}, {"latency.png", "LAT", kBlue, 36},      {"multi.png", "MULTI", kBlue, 36},
        {"multicore.png", "CORES", kBlue, 40},  {"spillover.png", "SPILL", kBlue, 36},  {"aux_on.png", "ON", kGreen, kHalf},
        {"mapped.png", "MAPPED", kTeal, 44},    {"learn.png", "LEARN", kOrange, 44},    {"bus_setup.png", "SETUP", kOrange, 64},
    };
    for (const SLabelled& item : labelled)
        DrawSwitch(item.file, item.width, 16, item.label, item.on);
    DrawPushable("reset.png", "reset_pushed.png", 36, 16, "RESET", kOrange);
    DrawButton("presets.png", 64, 22, "PRESETS");
    DrawButton("previous.png", 22, 22, "<");
    DrawButton("next.png", 22, 22, ">");
    DrawButton("menu.png", 48, 22, "MENU");
    DrawButton("about.png", 52, 22, "ABOUT");
    DrawButton("settings.png", 64, 22, "SETTINGS");
    DrawButton("midi.png", 44, 22, "MIDI");
    DrawButton("midi_setup.png", 64, 16, "MIDI...");
    DrawButton("folder.png", 64, 16, "FOLDER");
    DrawSwitch("macros.png", 64, 22, "MACROS", kOrange);
    DrawSwitch("routing.png", 64, 22, "ROUTING", kOrange);
    DrawRecordingLight("recording.png", 64, 14);
    DrawField("field.png", 64, 16, false);
    DrawField("field_menu.png", 64, 16, true);
    DrawField("field_mid_menu.png", 62, 16, true);
    DrawField("field_long_menu.png", 110, 16, true);
    DrawField("field_wide.png", 140, 22, false);
    DrawField("field_small.png", 54, 16, false);
    DrawField("field_small_menu.png", 54, 16, true);
    DrawHold("meter_hold.png", 5, kFaderHeight);
    DrawLogo("logo.png", 24);
    // The effect editor's pieces, in its own folder beside the console's ("../Effect/default").
    g_folder += "/../Effect/default";
    // From here on pictures go to the effect editor's folder. This knob.png and the menu.png after
    // it would overwrite the console's if they were drawn before the folder changed.
    DrawKnob("knob.png", 40, 61, kOrange, false);
    DrawButton("menu.png", 48, 22, "MENU");
    DrawSwitch("switch.png", 60, 22, "ON", kOrange, "OFF");
    DrawField("field_list.png", 78, 16, true);
    DrawHorizontalMeter("meter_h.png", 160, 8, false);
    DrawHorizontalMeter("meter_h_lit.png", 160, 8, true);
    return g_failures == 0 ? 0 : 1;
}
