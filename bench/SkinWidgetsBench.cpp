// A film-strip knob dragged by 1,000 synthetic drag events through an offscreen window (each one
// a value change inside the drag's capture and a repaint of the knob's new frame), against the
// reference in the same run: setting the parameter 1,000 times to the same values and drawing the
// same frames with direct cairo calls.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <vector>

#include "framework/appengine/widgets/CGUIImageParamKnob.h"
#include "tests/support/datamodel/CRangedParam.h"
#include "tests/support/graphics/TestImages.h"
#include "tests/support/gui/CLightWidgetTestWindow.h"

using namespace Vesk;
using GUI::Native::ENativeEventType;

namespace {

constexpr int kEvents = 1000;
constexpr int kFrames = 64;
constexpr int kSize = 48;
constexpr int kOrigin = 20;
// Inside the knob: the press starts the drag there, the pointer then leaves upwards.
constexpr int kPressY = 64;
// The drag swings over 60 pixels (the default pixel range) up and down.
constexpr int kSwing = 60;

Core::CColor FrameColor(int frame)
{
    return {static_cast<uint8_t>(frame * 4), static_cast<uint8_t>(255 - frame * 4), 128};
}

int PointerY(int event)
{
    const int phase = event % (2 * kSwing);
    return kPressY - (phase < kSwing ? phase + 1 : 2 * kSwing - phase - 1);
}

double PositionOf(int event)
{
    return static_cast<double>(kPressY - PointerY(event)) / kSwing;
}

// With repaint false the window is painted once per 1,000 events: what the events, the capture
// and the value changes cost without the repaints (a breakdown, not the comparison).
void KnobDrag(benchmark::State& state, bool repaint)
{
    TestSupport::CRangedParam param(0.0, 1.0, 0.0);
    TestSupport::CLightWidgetTestWindow window(100, 100);
    DataModel::GUIWidgets::CGUIImageParamKnob knob(&param);
    knob.SetImageCount(kFrames);
    for (int s = 0; s < DataModel::GUIWidgets::PushableWidget::kStatesCount; ++s)
        knob.GetGraphics().SetImage(s, TestSupport::MakeFilmStrip(kSize, kSize, kFrames, FrameColor), nullptr);
    knob.GetGraphics().UpdateSize();
    window.Add(knob, {kOrigin, kOrigin});
    (void)window.Window().DisplayIfNeeded();
    for (auto _ : state) {
        (void)window.Mouse(ENativeEventType::LeftMouseDown, kOrigin + 10, kPressY);
        for (int i = 0; i < kEvents; ++i) {
            (void)window.Mouse(ENativeEventType::LeftMouseDragged, kOrigin + 10, PointerY(i));
            if (repaint)
                (void)window.Window().DisplayIfNeeded();
        }
        (void)window.Mouse(ENativeEventType::LeftMouseUp, kOrigin + 10, PointerY(kEvents - 1));
        if (param.GetValue() != PositionOf(kEvents - 1) || knob.GetGraphics().GetFrame() == 0) {
            state.SkipWithError("the drag did not reach the knob");
            break;
        }
        param.SetValue(0.0);
        (void)window.Window().DisplayIfNeeded();
    }
    window.Root().RemoveChild(&knob);
    knob.GetControl().Disconnect();
    state.SetItemsProcessed(state.iterations() * kEvents);
}

void BM_KnobDragEvents(benchmark::State& state)
{
    KnobDrag(state, true);
}

void BM_KnobDragEventsWithoutRepaints(benchmark::State& state)
{
    KnobDrag(state, false);
}

void BM_ReferenceSetAndCairo(benchmark::State& state)
{
    TestSupport::CRangedParam param(0.0, 1.0, 0.0);
    cairo_surface_t* strip = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize * kFrames);
    {
        cairo_t* cr = cairo_create(strip);
        for (int k = 0; k < kFrames; ++k) {
            const Core::CColor c = FrameColor(k);
            cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
            cairo_rectangle(cr, 0, k * kSize, kSize, kSize);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
    }
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
    cairo_t* cr = cairo_create(target);
    for (auto _ : state) {
        param.BeginCapture();
        for (int i = 0; i < kEvents; ++i) {
            param.SetValue(PositionOf(i));
            const int frame = static_cast<int>(std::trunc(param.GetValue() * (kFrames - 1) + 0.5));
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_rectangle(cr, kOrigin, kOrigin, kSize, kSize);
            cairo_fill(cr);
            cairo_set_source_surface(cr, strip, kOrigin, kOrigin - frame * kSize);
            cairo_rectangle(cr, kOrigin, kOrigin, kSize, kSize);
            cairo_fill(cr);
            cairo_surface_flush(target);
        }
        param.EndCapture();
        param.SetValue(0.0);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(target));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    cairo_surface_destroy(strip);
    state.SetItemsProcessed(state.iterations() * kEvents);
}

} // namespace

BENCHMARK(BM_KnobDragEvents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceSetAndCairo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KnobDragEventsWithoutRepaints)->Unit(benchmark::kMillisecond);
