// A skin panel of 64 film-strip knobs, 64 parameter texts and 32 film-strip meters, loaded through
// the skin UI factory into an offscreen window, repainted after every one of its 96 parameters
// changed; against the reference in the same run: the same parameter writes, and the same frames
// and value texts drawn with direct cairo and Pango calls (a text layout per value text, set anew
// for every repaint). Two strip shapes: round knobs on a transparent ground (/1) and square,
// opaque strips (/0), which the toolkit cuts out of their parent's paint.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CSkinUIFactory.h"
#include "framework/appengine/widgets/CGUIImageParamKnob.h"
#include "framework/appengine/widgets/CGUIImageParamMeter.h"
#include "framework/appengine/widgets/CGUIParamTextWidget.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/gui/resources/CResourcesManager.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/appengine/CFakeSkinWidget.h"
#include "tests/support/gui/CLightWidgetTestWindow.h"

using namespace Vesk;

namespace {

// The sizes below depend on one another. A row is as tall as a meter, 48 pixels, and a knob over
// its text fills the same height: 32 + 16. Change one of them and the reference's drawing
// positions no longer match the row.
constexpr int kRows = 8;
constexpr int kKnobsPerRow = 8;
constexpr int kMetersPerRow = 4;
constexpr int kKnobFrames = 64;
constexpr int kMeterFrames = 32;
constexpr int kKnobSize = 32;
constexpr int kMeterWidth = 12;
constexpr int kMeterHeight = 48;
constexpr int kTextWidth = 40;
constexpr int kTextHeight = 16;
// 8 * 40 + 4 * 12 = 368 pixels wide, since a knob's column is as wide as its text, not as the
// knob. The height is 8 * 48 = 384.
constexpr int kWidth = kKnobsPerRow * kTextWidth + kMetersPerRow * kMeterWidth;
constexpr int kHeight = kRows * kMeterHeight;

// A vertical strip of frames, each a colour of its own with a bar that grows with the frame; a
// round strip has the disc of a knob on a transparent ground (as most skins' knobs), a square one
// fills its frames (opaque widgets, which their parent cuts out of its own paint).
cairo_surface_t* MakeStrip(int width, int height, int frames, bool round)
{
    // A new image surface starts fully transparent, and a round strip relies on this for the
    // ground around its discs. The knob strip is 32 by 2048 pixels, the meter strip 12 by 1536.
    cairo_surface_t* strip = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height * frames);
    cairo_t* cr = cairo_create(strip);
    for (int f = 0; f < frames; ++f) {
        cairo_set_source_rgb(cr, f / double(frames), 1.0 - f / double(frames), 0.5);
        // The disc takes the shorter side as its diameter, so a round meter frame of 12 by 48
        // holds a disc of radius 6 at its centre.
        if (round)
            cairo_arc(cr, width / 2.0, f * height + height / 2.0, std::min(width, height) / 2.0, 0, 2 * M_PI);
        else
            cairo_rectangle(cr, 0, f * height, width, height);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        // Using f + 1 gives even the first frame a bar: half a pixel of 32 for knob frame 0, the
        // full width for frame 63.
        cairo_rectangle(cr, 0, f * height, width * (f + 1) / double(frames), 3);
        cairo_fill(cr);
    }
    // The surface outlives its drawing context. The caller owns the returned strip and has to
    // destroy it.
    cairo_destroy(cr);
    return strip;
}

// Every row: knobs, each above its value text, then the meters.
std::string MakePanel(const std::string& knobFile, const std::string& meterFile)
{
    std::string skin = "<SKIN width=\"" + std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) + "\">\n";
    // The ids k0 to k63 and m0 to m31 are built again by the parameter lookup in
    // BM_SkinPanelRepaint, so both places must change together. The maximum of 1 matches the top
    // of ValueOf's range.
    for (int i = 0; i < kRows * kKnobsPerRow; ++i)
        skin += "<PARAM id=\"k" + std::to_string(i) + "\" max=\"1\"/>";
    for (int i = 0; i < kRows * kMetersPerRow; ++i)
        skin += "<PARAM id=\"m" + std::to_string(i) + "\" max=\"1\"/>";
    skin += "\n<COLUMN>\n";
    for (int r = 0; r < kRows; ++r) {
        skin += "<ROW>";
        for (int k = 0; k < kKnobsPerRow; ++k) {
            // The knob and the text below it share one id, so a single parameter write changes two
            // widgets. Row 2, knob 3 uses k19.
            const std::string id = "k" + std::to_string(r * kKnobsPerRow + k);
            skin += "<COLUMN width=\"" + std::to_string(kTextWidth) + "\"><IMAGE_PARAM_KNOB param_id=\"" + id + "\" image=\"" +
                    knobFile + "\" images_count=\"" + std::to_string(kKnobFrames) + "\"/><PARAM_TEXT param_id=\"" + id +
                    "\" width=\"" + std::to_string(kTextWidth) + "\" height=\"" + std::to_string(kTextHeight) +
                    "\" font_size=\"10\"/></COLUMN>";
        }
        for (int m = 0; m < kMetersPerRow; ++m)
            skin += "<IMAGE_PARAM_METER param_id=\"m" + std::to_string(r * kMetersPerRow + m) + "\" image=\"" + meterFile +
                    "\" images_count=\"" + std::to_string(kMeterFrames) + "\"/>";
        skin += "</ROW>\n";
    }
    skin += "</COLUMN></SKIN>\n";
    return skin;
}

// How many widgets of each kind the tree holds with their strip or text in place.
struct SCounts {
    int knobs = 0;
    int meters = 0;
    int texts = 0;
};

// Walks the tree depth first and adds to the caller's counts, which must start at zero. The parent
// itself is not counted.
void CountWidgets(GUI::ILightWidget& parent, SCounts& counts)
{
    std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget>> it(parent.CreateChildIterator());
    for (it->First(); !it->IsEnd(); it->Next()) {
        GUI::ILightWidget& child = it->GetValue();
        // The panel's text gives knobs and meters no size of their own, so a knob of exactly one
        // frame, 32 by 32, is taken as the sign that its strip was loaded and divided into frames.
        // A widget of the right class but the wrong size is left out, and the totals then fall
        // short.
        if (auto* knob = dynamic_cast<DataModel::GUIWidgets::CGUIImageParamKnob*>(&child))
            counts.knobs += knob->GetSize().width == kKnobSize && knob->GetSize().height == kKnobSize ? 1 : 0;
        else if (auto* meter = dynamic_cast<DataModel::GUIWidgets::CGUIImageParamMeter*>(&child))
            counts.meters += meter->GetSize().height == kMeterHeight ? 1 : 0;
        else if (auto* text = dynamic_cast<DataModel::GUIWidgets::CGUIParamTextWidget*>(&child))
            counts.texts += text->GetViewer().GetParam() != nullptr && text->GetSize().width == kTextWidth ? 1 : 0;
        CountWidgets(child, counts);
    }
}

// The value of parameter index in round n: every round moves every parameter.
double ValueOf(int index, std::int64_t round)
{
    // Two successive rounds differ by 13 modulo 101, which is never zero, so no parameter keeps
    // its value from one round to the next. Results run from 0.00 to 1.00 in steps of 0.01, so the
    // two-digit text changes too. Index 10 in round 3 gives (70 + 39) % 101 = 8, hence 0.08.
    return static_cast<double>((index * 7 + round * 13) % 101) / 100.0;
}

// state.range(0): 1 for round strips, 0 for square ones.
void BM_SkinPanelRepaint(benchmark::State& state)
{
    const bool roundStrips = state.range(0) != 0;
    TestSupport::CTempFolder folder;
    for (const auto& [name, width, height, frames] : {std::tuple{"knob.png", kKnobSize, kKnobSize, kKnobFrames},
                                                      std::tuple{"meter.png", kMeterWidth, kMeterHeight, kMeterFrames}}) {
        // The strips go through PNG files because the skin names its images by path. The surface
        // is no longer needed once written.
        cairo_surface_t* strip = MakeStrip(width, height, frames, roundStrips);
        cairo_surface_write_to_png(strip, folder.Sub(name).c_str());
        cairo_surface_destroy(strip);
    }
    CoreUtilities::CMemMessageLog log;
    AppEngine::CSkinParser parser(&log);
    parser.SetSkinFolder(folder.GetPath().c_str());
    GUI::CResourcesManager resources;
    TestSupport::CFakeSkinWidget skin({kWidth, kHeight}, false, &log);
    // Declared outside the block because its size is read after the block ends. The pointers
    // themselves are used only while the factory is alive.
    std::vector<DataModel::ICaptureParam*> params;
    {
        // The inner block makes the factory and the window go away before the log, parser, skin
        // widget and resources, to which the factory was given pointers.
        AppEngine::CSkinUIFactory factory(&log, &parser, &skin, &resources);
        if (!factory.LoadString(MakePanel(folder.Sub("knob.png"), folder.Sub("meter.png")).c_str(), nullptr)) {
            state.SkipWithError("the panel did not load");
            return;
        }
        AppEngine::CSkinModelFactory& model = factory.GetElementsHandler().GetModelFactory();
        // Knobs come first, then meters, so positions 0 to 63 and 64 to 95 mean the same as in the
        // reference's values, and ValueOf gives both sides the same number for the same widget.
        for (const char* prefix : {"k", "m"}) {
            const int count = prefix[0] == 'k' ? kRows * kKnobsPerRow : kRows * kMetersPerRow;
            for (int i = 0; i < count; ++i) {
                Runtime::IDynamicObject* object = model.GetObjectsDictionary().Find((prefix + std::to_string(i)).c_str());
                // A missing object and an object that is not a capture parameter both end up as
                // null here and stop the benchmark before the timed loop.
                params.push_back(object != nullptr ? object->GetMemberAs<DataModel::ICaptureParam>() : nullptr);
                if (params.back() == nullptr) {
                    state.SkipWithError("a parameter is missing");
                    return;
                }
            }
        }
        // A panel with missing widgets or images would paint less and still yield a time, so the
        // totals are checked before anything is measured.
        SCounts counts;
        CountWidgets(skin.m_root, counts);
        if (counts.knobs != kRows * kKnobsPerRow || counts.texts != kRows * kKnobsPerRow ||
            counts.meters != kRows * kMetersPerRow) {
            state.SkipWithError("the panel lacks widgets or images");
            return;
        }
        TestSupport::CLightWidgetTestWindow window(kWidth, kHeight);
        // The display call that follows runs before the loop, which keeps the first paint of the
        // window out of the measured time.
        window.Add(skin.m_root, {0, 0});
        (void)window.Window().DisplayIfNeeded();
        std::int64_t round = 0;
        for (auto _ : state) {
            // All parameters are written first and the window is displayed once afterwards, so an
            // iteration is one repaint for 96 changes, not 96 repaints.
            ++round;
            for (std::size_t i = 0; i < params.size(); ++i)
                params[i]->SetValue(ValueOf(static_cast<int>(i), round));
            (void)window.Window().DisplayIfNeeded();
        }
        benchmark::DoNotOptimize(round);
        // The root widget is a member of skin, which outlives the window, so it is taken out of
        // the window's tree while both still exist.
        window.Root().RemoveChild(&skin.m_root);
        factory.ResetForNextLoad();
    }
    // Counts 96 items per iteration, as the reference does, so the two item rates can be compared
    // directly.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(params.size()));
}

void BM_ReferenceCairoPanel(benchmark::State& state)
{
    const bool roundStrips = state.range(0) != 0;
    cairo_surface_t* knob = MakeStrip(kKnobSize, kKnobSize, kKnobFrames, roundStrips);
    cairo_surface_t* meter = MakeStrip(kMeterWidth, kMeterHeight, kMeterFrames, roundStrips);
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(target);
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    std::vector<PangoLayout*> layouts;
    for (int i = 0; i < kRows * kKnobsPerRow; ++i) {
        PangoLayout* layout = pango_layout_new(context);
        PangoFontDescription* font = pango_font_description_from_string("sans-serif");
        // An absolute size is given in device units times PANGO_SCALE, so the text is 10 pixels
        // high whatever the font map's resolution.
        pango_font_description_set_absolute_size(font, 10 * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        // The layout keeps its own copy of the description, so this one can be freed at once.
        pango_font_description_free(font);
        layouts.push_back(layout);
    }
    std::vector<double> values(static_cast<std::size_t>(kRows * (kKnobsPerRow + kMetersPerRow)), 0.0);
    const auto drawFrame = [cr](cairo_surface_t* strip, int x, int y, int w, int h, int frames, double value) {
        // Rounds to the nearest frame. With 64 frames, 0.5 gives 31.5 + 0.5 = 32, and 1.0 gives
        // 63.5, cut to 63, the last frame. Values must stay within 0 to 1, or the frame lies
        // outside the strip.
        const int frame = static_cast<int>(std::trunc(value * (frames - 1) + 0.5));
        // Shifts the whole strip up until the wanted frame lies at y; the rectangle then lets only
        // that frame through. Knob frame 32 moves the strip up by 1024 pixels.
        cairo_set_source_surface(cr, strip, x, y - frame * h);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
    };
    std::int64_t round = 0;
    for (auto _ : state) {
        ++round;
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = ValueOf(static_cast<int>(i), round);
        // Round strips and texts leave part of their area uncovered, so without this fill the
        // previous round would show through.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        char text[32];
        for (int r = 0; r < kRows; ++r) {
            const int y = r * kMeterHeight;
            for (int k = 0; k < kKnobsPerRow; ++k) {
                const int index = r * kKnobsPerRow + k;
                const int x = k * kTextWidth;
                drawFrame(knob, x + (kTextWidth - kKnobSize) / 2, y, kKnobSize, kKnobSize, kKnobFrames,
                          values[static_cast<std::size_t>(index)]);
                std::snprintf(text, sizeof(text), "%.2f", values[static_cast<std::size_t>(index)]);
                PangoLayout* layout = layouts[static_cast<std::size_t>(index)];
                pango_layout_set_text(layout, text, -1);
                PangoRectangle logical;
                pango_layout_get_pixel_extents(layout, nullptr, &logical);
                cairo_set_source_rgb(cr, 0, 0, 0);
                // Centres the text by its logical box in the 40 by 16 cell under the knob.
                cairo_move_to(cr, x + (kTextWidth - logical.width) / 2.0, y + kKnobSize + (kTextHeight - logical.height) / 2.0);
                pango_cairo_show_layout(cr, layout);
            }
            // The meters start at x = 320, right of the knob columns, and their values start at
            // index 64, after those of the knobs.
            for (int m = 0; m < kMetersPerRow; ++m)
                drawFrame(meter, kKnobsPerRow * kTextWidth + m * kMeterWidth, y, kMeterWidth, kMeterHeight, kMeterFrames,
                          values[static_cast<std::size_t>(kRows * kKnobsPerRow + r * kMetersPerRow + m)]);
        }
        // Cairo requires a flush before the pixels are accessed directly, as the next line does.
        cairo_surface_flush(target);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    }
    for (PangoLayout* layout : layouts)
        g_object_unref(layout);
    g_object_unref(context);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    cairo_surface_destroy(meter);
    cairo_surface_destroy(knob);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

} // namespace

BENCHMARK(BM_SkinPanelRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceCairoPanel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
