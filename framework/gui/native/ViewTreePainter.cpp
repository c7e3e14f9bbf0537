/*
 * Gathers the damage of a view tree and repaints it, both by recursion from the root. Collect adds
 * up the subviews' origins so that each damaged rectangle lands in window coordinates. Paint draws
 * a view before its subviews and narrows the area on the way down. One ViewDrawContext is shared
 * by the whole paint walk, so its origin and backing are put back once a view is done. A view with
 * an alpha below 1 goes through a layer of its own.
 */
#include "framework/gui/native/ViewTreePainter.h"
#include "framework/graphics/native/CBitmapContext.h"
#include <algorithm>
#include <cairo.h>
#include <memory>

namespace Vesk::GUI::Native {

namespace {

// Limits the walk: a view tree deeper than this is not painted further down.
constexpr int kMaxViewDepth = 256;

// Rectangles that merely share an edge count as apart and give the default rectangle, never one of
// negative size.
NativeRect Intersect(const NativeRect& a, const NativeRect& b)
{
    const double left = std::max(a.x, b.x);
    const double top = std::max(a.y, b.y);
    const double right = std::min(a.x + a.width, b.x + b.width);
    const double bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top)
        return {};
    return {left, top, right - left, bottom - top};
}

// Empty operands are skipped, since their position would otherwise stretch the union.
NativeRect Unite(const NativeRect& a, const NativeRect& b)
{
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    const double left = std::min(a.x, b.x);
    const double top = std::min(a.y, b.y);
    const double right = std::max(a.x + a.width, b.x + b.width);
    const double bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

// A rectangle in the view's native coordinates to its framework coordinates (top-left origin).
NativeRect ToTopLeft(const CNativeView& view, const NativeRect& rect)
{
    if (view.IsFlipped())
        return rect;
    // In a view 100 high that counts from the bottom, a rectangle at y 10, 20 high, starts 100 -
    // 10 - 20 = 70 below the top.
    return {rect.x, view.GetFrame().height - rect.y - rect.height, rect.width, rect.height};
}

// Top-left corner of a subview inside its superview, framework coordinates.
void SubviewOrigin(const CNativeView& subview, double& x, double& y)
{
    x = subview.GetFrame().x;
    y = subview.GetTopInSuperview();
}

void Collect(const CNativeView& view, double originX, double originY, NativeRect& damage, int depth)
{
    // Hiding a view hides its subtree: damage in there is not reported, and Paint, which stops at
    // the same test, does not clear it.
    if (view.IsHidden() || depth > kMaxViewDepth)
        return;
    if (view.NeedsDisplay()) {
        NativeRect local = ToTopLeft(view, view.GetDamage());
        local.x += originX;
        local.y += originY;
        damage = Unite(damage, local);
    }
    // Subviews are visited even when the view itself has no damage, as each keeps its own.
    for (const CNativeView* subview : view.GetSubviews()) {
        double x = 0.0;
        double y = 0.0;
        SubviewOrigin(*subview, x, y);
        Collect(*subview, originX + x, originY + y, damage, depth + 1);
    }
}

void Paint(CNativeView& view, ViewDrawContext& context, const NativeRect& area, int depth);

// Composes the layer onto the backing with the alpha, inside the area (points).
void Compose(Graphics::CBitmapContext& layer, Graphics::CBitmapContext& backing, double scale, const NativeRect& area,
             double alpha)
{
    cairo_surface_t* target = backing.CreateCairoSurface();
    cairo_surface_t* source = layer.CreateCairoSurface();
    if (target && source) {
        cairo_t* cr = cairo_create(target);
        // Cairo works in pixels here, so the area is scaled: at scale 2, x 10 becomes 20. The clip
        // keeps the paint call from touching the backing outside it.
        cairo_rectangle(cr, area.x * scale, area.y * scale, area.width * scale, area.height * scale);
        cairo_clip(cr);
        // No offset is needed, because the layer has the backing's size and the views drew at the
        // same origins.
        cairo_set_source_surface(cr, source, 0.0, 0.0);
        cairo_paint_with_alpha(cr, alpha);
        cairo_destroy(cr);
    }
    if (source)
        cairo_surface_destroy(source);
    if (target)
        cairo_surface_destroy(target);
}

// A view drawn with an alpha below 1: it and its subviews paint into a transparent layer of the
// backing's size, which is then composed with that alpha.
void PaintTranslucent(CNativeView& view, ViewDrawContext& context, const NativeRect& area, int depth)
{
    Graphics::CBitmapContext& backing = *context.backing;
    std::unique_ptr<Graphics::CBitmapContext> layer(
        Graphics::CBitmapContext::Create(backing.GetWidth(), backing.GetHeight(), 32));
    if (!layer)
        return;
    context.backing = layer.get();
    const double alpha = view.GetAlpha();
    // Paint sends a view with an alpha below 1 back here, so the nested call needs 1.0; with the
    // real alpha the two functions would call each other without end.
    view.SetAlpha(1.0);
    Paint(view, context, area, depth);
    view.SetAlpha(alpha);
    context.backing = &backing;
    const NativeRect bounds{context.originX, context.originY, view.GetFrame().width, view.GetFrame().height};
    // Relies on Paint having restored the origin. A negative alpha composes as fully transparent.
    Compose(*layer, backing, context.scale, Intersect(bounds, area), std::max(alpha, 0.0));
}

void Paint(CNativeView& view, ViewDrawContext& context, const NativeRect& area, int depth)
{
    if (view.IsHidden() || depth > kMaxViewDepth)
        return;
    if (view.GetAlpha() < 1.0 && context.backing) {
        PaintTranslucent(view, context, area, depth);
        return;
    }
    // Cleared before DrawRect, so damage a view marks on itself while drawing is kept for the next
    // pass.
    view.ClearDamage();
    const NativeRect bounds{context.originX, context.originY, view.GetFrame().width, view.GetFrame().height};
    const NativeRect visible = Intersect(bounds, area);
    if (visible.IsEmpty())
        return;
    const double originX = context.originX;
    const double originY = context.originY;
    // The dirty rectangle is relative to the view: with the view at x 20 and its visible part
    // starting at 25, it starts at 5.
    context.dirty = {visible.x - originX, visible.y - originY, visible.width, visible.height};
    view.DrawRect(context);
    for (CNativeView* subview : view.GetSubviews()) {
        double x = 0.0;
        double y = 0.0;
        SubviewOrigin(*subview, x, y);
        context.originX = originX + x;
        context.originY = originY + y;
        // Passing the visible part rather than the area clips a subview to all its ancestors.
        Paint(*subview, context, visible, depth + 1);
    }
    // The loop moved the shared origin; the caller still needs this view's.
    context.originX = originX;
    context.originY = originY;
}

} // namespace

NativeRect CollectDamage(const CNativeView& root)
{
    NativeRect damage;
    Collect(root, 0.0, 0.0, damage, 0);
    return Intersect(damage, {0.0, 0.0, root.GetFrame().width, root.GetFrame().height});
}

void PaintViewTree(CNativeView& root, Graphics::CBitmapContext& backing, double scale, const NativeRect& area)
{
    ViewDrawContext context;
    context.backing = &backing;
    context.scale = scale;
    Paint(root, context, area, 0);
}

} // namespace Vesk::GUI::Native
