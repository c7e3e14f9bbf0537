// Draws a panel of 200 film-strip knobs and 200 text labels into a 1,000 x 700 image surface
// through the graphics objects, against the same cairo calls made directly; and measures text
// with a warm font and measuring surface, against cairo's own extents query.
#include "framework/core/core/TValue.h"
#include "framework/graphics/CDIBBitmap.h"
#include "framework/graphics/CFont.h"
#include "framework/graphics/CMultiFilmStripDrawer.h"
#include "framework/graphics/CSharedBitmapResource.h"
#include "framework/graphics/CTextDrawer.h"
#include "framework/graphics/DrawingFunctions.h"
#include "framework/graphics/IDrawSurface.h"
#include "framework/graphics/TextMeasurement.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Vesk;
using namespace Vesk::Graphics;

constexpr int kWidth = 1000;
constexpr int kHeight = 700;
constexpr int kKnobs = 200;
constexpr int kLabels = 200;
constexpr int kKnob = 40;
constexpr int kFrames = 64;
constexpr int kLabelWidth = 80;
constexpr int kLabelHeight = 16;

// Both panel benchmarks and both measuring ones take their font from here, so each pair compares
// the same face at the same size.
CFontDescription LabelFont()
{
    CFontDescription d;
    d.SetFaceName("DejaVu Sans");
    d.SetSize(10, kFontSizeInPoints);
    return d;
}

// Stacks 64 frames of 40 x 40 pixels in one column: frame f fills rows 40f to 40f + 39, its circle
// centred at (20, 20 + 40f). Frame 3 therefore starts at row 120 with its centre at y = 140. The
// radius of 18 leaves 2 pixels free on each side, which keeps neighbouring frames apart. The
// caller owns the returned strip.
ISharedBitmap* MakeStrip()
{
    auto* strip = new CDIBBitmap(Core::C2DSize(kKnob, kKnob * kFrames), 32);
    std::unique_ptr<IDrawSurface> surface(strip->CreateSurface());
    for (int frame = 0; frame < kFrames; ++frame) {
        surface->GetSource().SetRGBA(0.3, 0.3 + frame / 200.0, 0.4, 0.9);
        // Starts from an empty path, so that the fill colours this frame's circle alone.
        surface->GetPath().Clear();
        surface->GetPath().Arc(kKnob / 2.0, kKnob / 2.0 + frame * kKnob, 18, 0, 360);
        surface->FillPath();
    }
    return strip;
}

// Twenty knobs to a row, by integer division: knob 25 is in column 5 of row 1, at (250, 45). The
// tenth row ends at y = 405 + 40 = 445, above the first labels at 460.
Core::C2DPoint KnobPosition(int i)
{
    return {(i % 20) * 50, (i / 20) * 45};
}

// Ten labels to a row: label 37 is in column 7 of row 3, at (705, 496). Rows are 12 pixels apart
// but labels are 16 high, so each row paints over the last 4 pixel rows of the one above; drawing
// in index order settles which one stays visible.
Core::C2DPoint LabelPosition(int i)
{
    return {(i % 10) * 100 + 5, 460 + (i / 10) * 12};
}

std::string LabelText(int i)
{
    return "Param " + std::to_string(i);
}

void BM_PanelThroughGraphics(benchmark::State& state)
{
    CDIBBitmap target(Core::C2DSize(kWidth, kHeight), 32);
    std::unique_ptr<IDrawSurface> surface(target.CreateSurface());
    std::unique_ptr<ISharedBitmap> strip(MakeStrip());
    std::vector<std::unique_ptr<CMultiFilmStripDrawer>> knobs;
    for (int i = 0; i < kKnobs; ++i) {
        auto knob = std::make_unique<CMultiFilmStripDrawer>();
        knob->GetCatalog().SetCount(1);
        // Every knob shares the one strip; only its frame number sets it apart from the others.
        knob->GetCatalog().SetImageElement(0, new CSharedBitmapResource(strip->Share(), true, nullptr, "knob", 1.0), nullptr);
        knob->SetFrameCount(kFrames);
        knob->UpdateSize();
        knobs.push_back(std::move(knob));
    }
    CFont font(LabelFont());
    // Each label is built on a reference to its text value. Holding the values by pointer keeps
    // their addresses fixed while the vector grows, and declaring them before the labels means
    // they are destroyed after them.
    std::vector<std::unique_ptr<Core::TValue<const char*>>> texts;
    std::vector<std::unique_ptr<CTextDrawer>> labels;
    for (int i = 0; i < kLabels; ++i) {
        texts.push_back(std::make_unique<Core::TValue<const char*>>());
        texts.back()->SetValue(LabelText(i).c_str());
        auto label = std::make_unique<CTextDrawer>(*texts.back(), false);
        label->SetFont(font);
        label->SetSize(Core::C2DSize(kLabelWidth, kLabelHeight));
        label->SetTextColor(Core::CColor(230, 230, 230));
        label->SetBackgroundColor(Core::CColor(40, 40, 48));
        labels.push_back(std::move(label));
    }
    int tick = 0;
    // Draws one object with its own top left corner as the origin, clipped to its size. Save and
    // restore must stay paired around this: without them the translations would add up, and knob 2
    // would land at x = 0 + 50 + 100 = 150 instead of 100.
    auto drawAt = [&](I2DGraphics& graphics, const Core::C2DPoint& p) {
        surface->SaveState();
        surface->GetTransform().Translate(p.x, p.y);
        ClipRectangle(*surface, Core::C2DRectangle(Core::C2DPoint(0, 0), graphics.GetSize()));
        graphics.Draw(*surface);
        surface->RestoreState();
    };
    // One whole frame of the panel. The tick moves every knob on by one strip frame per call, so
    // no knob repeats its previous picture; knob 63 shows frame 0 on the first call, as (63 + 1) %
    // 64 = 0.
    auto drawFrame = [&] {
        ++tick;
        // The argument is a bit mask, bit 0 for knobs and bit 1 for labels, so 3 draws both. A
        // cleared bit makes the loop's limit 0.
        for (int i = 0; i < (state.range(0) & 1 ? kKnobs : 0); ++i) {
            knobs[static_cast<std::size_t>(i)]->SetFrame((i + tick) % kFrames);
            drawAt(*knobs[static_cast<std::size_t>(i)], KnobPosition(i));
        }
        for (int i = 0; i < (state.range(0) & 2 ? kLabels : 0); ++i)
            drawAt(*labels[static_cast<std::size_t>(i)], LabelPosition(i));
        // Has cairo finish any pending drawing within the frame, so that its cost is timed here as
        // it is in the direct version.
        cairo_surface_flush(cairo_get_target(static_cast<cairo_t*>(surface->QueryInterface(kCairoContextId))));
    };
    // The first frame makes the device copies and the glyph caches; the steady state is measured.
    drawFrame();
    for (auto _ : state)
        drawFrame();
}
// Argument: 3 the whole panel, 1 the knobs only, 2 the labels only.
BENCHMARK(BM_PanelThroughGraphics)->Arg(3)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The reference: what the objects do, as direct cairo calls on the same kind of target.
void BM_PanelDirectCairo(benchmark::State& state)
{
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(target);
    std::unique_ptr<ISharedBitmap> strip(MakeStrip());
    // Cairo wraps the strip's pixels without copying them, so the strip must outlive this surface.
    // The stride is 40 pixels of 4 bytes, 160 bytes a row.
    cairo_surface_t* stripSurface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(strip->GetBits()),
                                                                        CAIRO_FORMAT_ARGB32, kKnob, kKnob * kFrames, kKnob * 4);
    CFont font(LabelFont());
    std::vector<std::string> texts;
    for (int i = 0; i < kLabels; ++i)
        texts.push_back(LabelText(i));
    int tick = 0;
    auto drawFrame = [&] {
        ++tick;
        for (int i = 0; i < (state.range(0) & 1 ? kKnobs : 0); ++i) {
            Core::C2DPoint const p = KnobPosition(i);
            // The same frame formula as in the other panel benchmark, so both draw the same
            // sequence of pictures.
            int const frame = (i + tick) % kFrames;
            cairo_save(cr);
            cairo_translate(cr, p.x, p.y);
            cairo_rectangle(cr, 0, 0, kKnob, kKnob);
            cairo_clip(cr);
            // Shifts the strip up until the wanted frame lies at the origin: frame 3 gives an
            // offset of -120, and the clip lets only rows 120 to 159 through.
            cairo_set_source_surface(cr, stripSurface, 0, -frame * kKnob);
            // The filter belongs to the source pattern, and setting a source surface makes a new
            // pattern, so this has to follow that call for every knob.
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        for (int i = 0; i < (state.range(0) & 2 ? kLabels : 0); ++i) {
            Core::C2DPoint const p = LabelPosition(i);
            cairo_save(cr);
            cairo_translate(cr, p.x, p.y);
            cairo_rectangle(cr, 0, 0, kLabelWidth, kLabelHeight);
            cairo_clip(cr);
            cairo_set_source_rgb(cr, 40 / 255.0, 40 / 255.0, 48 / 255.0);
            // Paint fills the whole clip, which here is just the label's 80 x 16 background.
            cairo_paint(cr);
            cairo_set_source_rgb(cr, 230 / 255.0, 230 / 255.0, 230 / 255.0);
            // The restore at the end of each label also drops the font face and size, so they are
            // set anew every time.
            cairo_set_font_face(cr, font.GetNativeFont()->GetFace());
            cairo_set_font_size(cr, font.GetNativeFont()->GetSize());
            cairo_text_extents_t te;
            cairo_text_extents(cr, texts[static_cast<std::size_t>(i)].c_str(), &te);
            // Centres the text by its advance: a text 50 wide starts at x = (80 - 50) / 2 = 15.
            // The baseline is fixed 12 pixels below the label's top.
            cairo_move_to(cr, (kLabelWidth - te.x_advance) / 2, 12);
            cairo_show_text(cr, texts[static_cast<std::size_t>(i)].c_str());
            cairo_restore(cr);
        }
        cairo_surface_flush(target);
    };
    drawFrame();
    for (auto _ : state)
        drawFrame();
    // Released while the strip still holds the pixels; the strip itself is freed only when the
    // function returns.
    cairo_surface_destroy(stripSurface);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
}
BENCHMARK(BM_PanelDirectCairo)->Arg(3)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_MeasureTextWarm(benchmark::State& state)
{
    CFont font(LabelFont());
    (void)MeasureText("warm", &font, nullptr, 1.0);
    int i = 0;
    const char* texts[] = {"Low Frequency", "Gain", "Master Level", "Release Time"};
    for (auto _ : state) {
        // The mask cycles through the four texts and relies on there being exactly four; another
        // count needs another way to wrap.
        benchmark::DoNotOptimize(MeasureText(texts[i++ & 3], &font, nullptr, 1.0));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MeasureTextWarm);

// The reference: the cairo calls of one measurement on a warm context.
void BM_MeasureTextDirectCairo(benchmark::State& state)
{
    // Nothing is drawn here; the context exists only to be measured with, so 2 x 2 pixels are
    // enough.
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2);
    cairo_t* cr = cairo_create(target);
    CFont font(LabelFont());
    int i = 0;
    const char* texts[] = {"Low Frequency", "Gain", "Master Level", "Release Time"};
    for (auto _ : state) {
        cairo_save(cr);
        // A scale of 1 leaves the extents unchanged, but its cost counts in the measurement.
        cairo_scale(cr, 1.0, 1.0);
        cairo_set_font_face(cr, font.GetNativeFont()->GetFace());
        cairo_set_font_size(cr, font.GetNativeFont()->GetSize());
        cairo_text_extents_t te;
        cairo_text_extents(cr, texts[i++ & 3], &te);
        cairo_font_extents_t fe;
        cairo_font_extents(cr, &fe);
        benchmark::DoNotOptimize(te);
        benchmark::DoNotOptimize(fe);
        cairo_restore(cr);
    }
    state.SetItemsProcessed(state.iterations());
    cairo_destroy(cr);
    cairo_surface_destroy(target);
}
BENCHMARK(BM_MeasureTextDirectCairo);

} // namespace
