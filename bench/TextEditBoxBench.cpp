// Typing 1,000 characters into a focused text edit box (key down and up through the window, the
// text value set at every keystroke, one repaint of the window at the end), against the
// reference: appending the same characters to a std::string and drawing the text once with cairo.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <string>

#include "framework/datamodel/CCaptureText.h"
#include "framework/gui/controls/CTextEditBoxBase.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/KeyTranslation.h"

using namespace Vesk;
using namespace Vesk::GUI;

namespace {

// Both benchmarks take their characters from CharacterAt and use the same pixel size, so their
// times can be set against each other. The edit box version builds the view, window and box once,
// then in each iteration empties the text, sends the key events and asks for one repaint. The
// reference builds a string and draws it on an image surface kept for the whole run.
constexpr int kCharacters = 1000;
constexpr int kWidth = 400;
constexpr int kHeight = 23;

// Cycles through the lower-case alphabet: index 25 gives 'z', 26 gives 'a' again and 999 gives
// 'l'.
char CharacterAt(int index)
{
    return static_cast<char>('a' + index % 26);
}

void TypeIntoEditBox(benchmark::State& state)
{
    Native::CNativeView content;
    content.SetFrame({0, 0, kWidth, kHeight});
    Native::CNativeWindow window(&content);
    window.MakeKeyWindow();
    // Declared before the box, which is built on it, so it is destroyed after the box.
    DataModel::CCaptureText text;
    Widgets::CTextEditBoxBase box(text);
    box.SetSize({kWidth, kHeight});
    if (!box.CreateNativeView(&content)) {
        state.SkipWithError("no edit box");
        return;
    }
    box.SetFocus(true);
    for (auto _ : state) {
        // Without this the text would grow by 1,000 characters per iteration, and the size check
        // after the loop would fail.
        text.SetValue("");
        for (int i = 0; i < kCharacters; ++i) {
            // Press, then release: 2,000 events per iteration.
            for (const bool press : {true, false}) {
                Native::NativeEvent event;
                Native::TranslateKey(event, static_cast<uint32_t>(CharacterAt(i)), 0, press);
                benchmark::DoNotOptimize(window.SendEvent(event));
            }
        }
        benchmark::DoNotOptimize(window.DisplayIfNeeded());
    }
    // Checks the last iteration only, outside the timed loop, so that lost keystrokes can't pass
    // as a fast result.
    if (box.GetFieldText().size() != static_cast<size_t>(kCharacters))
        state.SkipWithError("the box did not take every character");
}

void AppendAndDrawOnce(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 13.0);
    for (auto _ : state) {
        // A fresh string each time, so its growth is part of the measured cost.
        std::string typed;
        for (int i = 0; i < kCharacters; ++i)
            typed += CharacterAt(i);
        // White wipes the text of the previous iteration before the new text is drawn in black.
        cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
        cairo_move_to(cr, 4.0, 16.0);
        cairo_show_text(cr, typed.c_str());
        // Completes any pending drawing, so that its cost falls inside the iteration.
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(typed.data());
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

} // namespace

BENCHMARK(TypeIntoEditBox)->Unit(benchmark::kMillisecond);
BENCHMARK(AppendAndDrawOnce)->Unit(benchmark::kMillisecond);
