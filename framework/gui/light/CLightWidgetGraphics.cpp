// The recursive graphics of a light widget: the widget and its subtree drawn as one object,
// directly or through an offscreen bitmap, with the areas its opaque children cover cut out of
// the clip before the widget paints itself.
#include "framework/graphics/CClipExclusionCollector.h"
#include "framework/graphics/CDIBBitmap.h"
#include "framework/graphics/DrawingFunctions.h"
#include "framework/graphics/IDrawSurface.h"
#include "framework/gui/light/CLightWidget.h"
#include <cmath>

namespace Vesk::GUI {

using CGraphics = CLightWidget::CRecursiveGraphics;

namespace {

constexpr int kBitmapDepth = 32;
constexpr int kExtendNone = 0;
constexpr int kFilterBilinear = 4;

// Rounds halves away from zero.
int32_t RoundPixels(double value)
{
    return static_cast<int32_t>(std::lround(value));
}

bool IsWhole(double value)
{
    // True for 2.0 and false for 1.5; used to tell whether widget edges fall on whole device
    // pixels.
    return std::floor(value) == value;
}

} // namespace

CGraphics::CRecursiveGraphics(CLightWidget& owner) : m_owner(owner), m_command(this, &CRecursiveGraphics::OnOwnerInvalidated)
{
    // The owner's event is given a command that is a member of this object, so the destructor must
    // take it off again.
    m_owner.m_invalidateRect.AddListenerRef(m_command);
}

CGraphics::~CRecursiveGraphics()
{
    m_owner.m_invalidateRect.RemoveListenerRef(m_command);
}

// The bitmap is marked stale before the listeners hear of it, so one that draws at once gets fresh
// content.
void CGraphics::OnOwnerInvalidated(const Core::C2DRectangle& rect)
{
    m_dirty = true;
    m_invalidate.Notify(rect);
}

// Switching on allocates nothing; the bitmap is made at the next draw.
void CGraphics::SetBuffered(bool buffered)
{
    if (buffered == m_buffered)
        return;
    m_buffered = buffered;
    if (!buffered)
        m_bitmap.reset();
}

// The widget counts as hit if it or a descendant is. Points go down in the child's coordinates:
// (15, 25) is (5, 5) for a child at (10, 20).
bool CGraphics::HitTest(const Core::C2DPoint& point)
{
    if (m_owner.GetGraphics().HitTest(point))
        return true;
    for (const ChildHolder& holder : m_owner.m_children) {
        ILightWidget* child = holder.Get();
        const Core::C2DPoint position = child->GetPosition();
        if (child->GetDrawGraphics().HitTest({point.x - position.x, point.y - position.y}))
            return true;
    }
    return false;
}

// Succeeds if the opacity can be applied without a temporary bitmap: a buffered widget blends its
// bitmap, and a childless one needs graphics that take the opacity themselves. On false the stored
// opacity is unchanged.
bool CGraphics::SetOpacity(double opacity)
{
    if (m_buffered || (m_owner.m_children.empty() && m_owner.GetGraphics().SetOpacity(opacity))) {
        m_owner.m_opacity = opacity;
        return true;
    }
    return false;
}

// Judges the widget's own graphics, not its children, which may still cover it.
bool CGraphics::IsTransparent()
{
    return m_owner.GetGraphics().IsTransparent();
}

void CGraphics::SetBackingScaleFactor(double scale)
{
    m_owner.GetGraphics().SetBackingScaleFactor(scale);
    for (const ChildHolder& holder : m_owner.m_children)
        holder.Get()->GetDrawGraphics().SetBackingScaleFactor(scale);
}

void CGraphics::SetSize(const Core::C2DSize& size)
{
    m_owner.GetGraphics().SetSize(size);
}

Core::C2DSize CGraphics::GetSize() const
{
    return m_owner.GetConstGraphics().GetSize();
}

Core::IEventProvider& CGraphics::GetSizeChangedEvent()
{
    return m_owner.GetGraphics().GetSizeChangedEvent();
}

void CGraphics::Draw(Graphics::IDrawSurface& surface)
{
    // Done before the shown test, so a hidden widget is marked as well.
    m_owner.MarkDrawnInTree();
    if (!m_owner.m_shown)
        return;
    surface.SaveState();
    Graphics::ClipRectangle(surface, m_owner.GetLocalRect());
    const double alpha = m_owner.m_opacity;
    const bool alone = m_owner.m_children.empty() && !m_buffered;
    // The widget's graphics get the opacity only if they are all there is to draw. Otherwise they
    // are set to 1.0, since the finished bitmap is blended with it and it would count twice.
    const bool ownAlpha = m_owner.GetGraphics().SetOpacity(alone ? alpha : 1.0) && alone;
    surface.GetSettings().SetOperator(m_owner.m_drawOperator);
    // Opacity and special operators must act on the widget and its children as one picture. At 0.5
    // with overlapping children, drawing each at 0.5 would let one show through the other, so the
    // subtree is drawn opaque and blended once.
    const bool offscreen =
        m_buffered || (alpha < 1.0 && !ownAlpha) || (m_owner.m_drawOperator != kOverOperator && !m_owner.m_children.empty());
    if (offscreen)
        DrawOffscreen(surface, alpha);
    else
        DrawDirect(surface);
    surface.RestoreState();
}

void CGraphics::DrawOffscreen(Graphics::IDrawSurface& surface, double alpha)
{
    const Core::C2DSize size = m_owner.GetSize();
    // An empty size must stop here, as the scales below divide by it.
    if (alpha <= 0.0 || size.width <= 0 || size.height <= 0)
        return;
    // The bitmap is sized in device pixels to stay sharp: 101 x 50 at scale 1.5 gives 151.5 x 75,
    // rounded to 152 x 75. A zero scale falls back to the plain size.
    auto [sx, sy] = surface.GetDeviceScale();
    Core::C2DSize pixels = size;
    if (sx != 0.0 && sy != 0.0)
        pixels.Set(RoundPixels(size.width * sx), RoundPixels(size.height * sy));
    Graphics::IBitmap* bitmap = PrepareBitmap(pixels);
    if (!bitmap)
        return;
    // A buffered widget is repainted only after an invalidation or a new bitmap; an unbuffered one
    // each time.
    if (m_dirty || !m_buffered) {
        // The bitmap may hold the last picture, which would show through a transparent widget.
        if (m_owner.IsTransparent())
            bitmap->Clear();
        std::unique_ptr<Graphics::IDrawSurface> target{bitmap->CreateSurface()};
        if (!target)
            return;
        // The scale uses the rounded size, 152 / 101 rather than 1.5, so the content fills the
        // bitmap to its edge.
        target->GetTransform().Scale(static_cast<double>(pixels.width) / size.width,
                                     static_cast<double>(pixels.height) / size.height);
        DrawDirect(*target);
        // The surface is released before the bitmap is read as a source.
        target.reset();
        m_dirty = false;
    }
    // The inverse scale, 101 / 152 in the example, makes one unit a bitmap pixel, so the rectangle
    // below is given in bitmap pixels yet covers the widget's area.
    surface.GetTransform().Scale(static_cast<double>(size.width) / pixels.width,
                                 static_cast<double>(size.height) / pixels.height);
    surface.GetSource().SetBitmap(*bitmap, kExtendNone, kFilterBilinear, 0, 0);
    surface.GetPath().Clear();
    surface.GetPath().Rectangle(0, 0, pixels.width, pixels.height);
    surface.ClipWithPath();
    if (alpha == 1.0)
        surface.Paint();
    else
        surface.PaintWithAlpha(alpha);
}

Graphics::IBitmap* CGraphics::PrepareBitmap(const Core::C2DSize& pixels)
{
    // A resize or a new device scale changes the pixel size and so replaces the bitmap. The new
    // one is empty and must be marked dirty.
    if (m_bitmap && m_bitmap->GetSize().Differs(pixels))
        m_bitmap.reset();
    if (!m_bitmap) {
        m_bitmap = std::make_unique<Graphics::CDIBBitmap>(pixels, kBitmapDepth);
        m_dirty = true;
    }
    // A size above the bitmap cap gives no pixels to draw into.
    return m_bitmap->GetBits() ? m_bitmap.get() : nullptr;
}

// Paints the widget where no opaque child will cover it, then the children on top. If they cover
// the whole clip, the widget's own drawing is skipped.
void CGraphics::DrawDirect(Graphics::IDrawSurface& surface)
{
    surface.SaveState();
    CutOutOpaqueChildren(surface);
    if (!Graphics::IsClipEmpty(surface)) {
        auto [sx, sy] = surface.GetDeviceScale();
        if (!IsWhole(sx) || !IsWhole(sy)) {
            // No seams at fractional pixel edges: paint under the children after all.
            surface.RestoreState();
            surface.SaveState();
        }
        m_owner.GetGraphics().Draw(surface);
    }
    // Lifts the cuts; with them in place the opaque children would be clipped out of their own
    // areas.
    surface.RestoreState();
    DrawChildren(surface);
}

// On a cairo surface the children's cuts are gathered and made in one clip.
void CGraphics::CutOutOpaqueChildren(Graphics::IDrawSurface& surface)
{
    auto* context = static_cast<cairo_t*>(surface.GetMember(Graphics::kCairoContextId));
    if (context == nullptr) {
        ExcludeShownChildren(surface);
        return;
    }
    Graphics::CClipExclusionCollector collector(context);
    ExcludeShownChildren(collector);
    collector.Apply();
}

void CGraphics::ExcludeShownChildren(Graphics::IDrawSurface& surface)
{
    const Core::C2DRectangle area = m_owner.GetLocalRect();
    for (const ChildHolder& holder : m_owner.m_children) {
        // Once nothing is left to paint, further cuts cannot matter.
        if (Graphics::IsClipEmpty(surface))
            break;
        ILightWidget* child = holder.Get();
        if (child->IsShown())
            child->GetDrawGraphics().ExcludeFromClip(surface, child->GetPosition(), area);
    }
}

void CGraphics::DrawChildren(Graphics::IDrawSurface& surface)
{
    for (const ChildHolder& holder : m_owner.m_children) {
        ILightWidget* child = holder.Get();
        if (!child->IsShown())
            continue;
        const Core::C2DPoint position = child->GetPosition();
        surface.SaveState();
        // The clip is set before the translation because the child's position is in this widget's
        // coordinates. The saved state keeps both from reaching the next child.
        Graphics::ClipRectangle(surface, {position, child->GetSize()});
        if (!Graphics::IsClipEmpty(surface)) {
            surface.GetTransform().Translate(position.x, position.y);
            child->GetDrawGraphics().Draw(surface);
        }
        surface.RestoreState();
    }
}

// Cuts out only what the widget surely covers. A hidden or translucent widget, or one with another
// operator, lets the background count, so nothing beneath it may be left unpainted.
void CGraphics::ExcludeFromClip(Graphics::IDrawSurface& surface, const Core::C2DPoint& position, const Core::C2DRectangle& clip)
{
    if (!m_owner.m_shown || m_owner.m_opacity != 1.0 || m_owner.m_drawOperator != kOverOperator)
        return;
    Graphics::I2DGraphics& graphics = m_owner.GetGraphics();
    graphics.ExcludeFromClip(surface, position, clip);
    // Opaque graphics have already cut their area. A transparent widget may still hold opaque
    // children, so the search goes on below it.
    if (!graphics.IsTransparent())
        return;
    // Children cannot cover more than their parent shows: a widget at x 90, 20 wide, in a clip 100
    // wide leaves them 10.
    const Core::C2DRectangle limit = Core::C2DRectangle(position, m_owner.GetSize()).Intersect(clip);
    if (!limit.IsEmpty())
        ExcludeChildren(surface, position, limit);
}

void CGraphics::ExcludeChildren(Graphics::IDrawSurface& surface, const Core::C2DPoint& origin, const Core::C2DRectangle& clip)
{
    for (const ChildHolder& holder : m_owner.m_children) {
        if (Graphics::IsClipEmpty(surface))
            return;
        ILightWidget* child = holder.Get();
        if (!child->IsShown())
            continue;
        // Positions add up on the way down, as the surface stays in the coordinates of the widget
        // being painted: a child at (5, 0) in a widget at (10, 10) is cut at (15, 10).
        const Core::C2DPoint position = child->GetPosition();
        child->GetDrawGraphics().ExcludeFromClip(surface, {origin.x + position.x, origin.y + position.y}, clip);
    }
}

} // namespace Vesk::GUI
