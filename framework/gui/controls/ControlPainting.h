#pragma once
// How the drawn controls paint: a cairo context over the window's backing image set up for one
// view (points, top-left origin, clipped to the damaged rectangle), a bevelled box and one line of
// text in a control's font. Main thread (the paint pass).
#include "framework/core/core/CColor.h"
#include <cairo.h>
#include <cstddef>

namespace Vesk::Graphics {
class IFont;
}
namespace Vesk::GUI::Native {
struct ViewDrawContext;
}

namespace Vesk::GUI::Widgets {

// A cairo context for one view's paint pass; Get is null when the backing cannot be drawn.
class CControlCanvas {
public:
    explicit CControlCanvas(const Native::ViewDrawContext& context);
    ~CControlCanvas();
    CControlCanvas(const CControlCanvas&) = delete;
    CControlCanvas& operator=(const CControlCanvas&) = delete;
    [[nodiscard]] cairo_t* Get() const { return m_cr; }

private:
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
};

struct ControlBox {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// Bezel styles of push buttons and drop-down lists.
constexpr int kRoundedBezel = 1;
constexpr int kSquareBezel = 2;

void SetColor(cairo_t* cr, Core::CColor color);
// A box with a border; rounded with the rounded bezel, square otherwise.
void DrawBezel(cairo_t* cr, const ControlBox& box, int bezel, Core::CColor fill, Core::CColor border);
// The focus ring of a control that has the keyboard: a dotted line kFocusRingInset inside the
// box, in kFocusRing.
inline constexpr Core::CColor kFocusRing{40, 100, 200};
inline constexpr double kFocusRingInset = 3.0;
void DrawFocusRing(cairo_t* cr, const ControlBox& box);
// Selects the font (the default font for null) into the context.
void SelectControlFont(cairo_t* cr, const Graphics::IFont* font);
// Where the caret stands after the first bytes of the text, laid out whole in the selected font.
[[nodiscard]] double MeasureText(cairo_t* cr, const char* text, std::size_t bytes);
// The byte offset of the character boundary nearest to x along the text in the font (the default
// font for null).
[[nodiscard]] std::size_t OffsetAtX(const Graphics::IFont* font, const char* text, double x);
// One line centred vertically in the box: 0 left, 1 centre, 2 right, shifted left by scroll.
void DrawTextLine(cairo_t* cr, const char* text, const ControlBox& box, int alignment, double scroll = 0.0);

} // namespace Vesk::GUI::Widgets
