/*
 * Lays out, paints and hit-tests a bar with a thumb, working out the coordinates on demand instead
 * of storing them. The fill fraction, reversal and state index are kept in the track:
 * UpdatePosition and UpdateState copy them there from the viewer and the widget state, and the
 * layout methods read them back. ResolveCentres feeds the track origin, thumb position, overhangs
 * and natural size, so a change to it shifts painting, hit testing and bounds together. Images,
 * margins and centres have to be in place before UpdateSize, which measures them.
 */
#include "framework/appengine/widgets/CParamLinearMeterGraphicsBase.h"
#include "framework/graphics/IDrawSurface.h"
#include <algorithm>
#include <cmath>

namespace Vesk::DataModel::GUIWidgets {

namespace {

// Any negative centre means the middle, by integer division: size 10 gives 4, size 11 gives 5, and
// size 0 gives 0 because -1 / 2 truncates to 0.
double Resolve(double centre, int size)
{
    return centre < 0 ? static_cast<double>((size - 1) / 2) : centre;
}

// Adds 0.5 and truncates, as the thumb's travel is rounded.
int RoundUp(double value)
{
    // 45.5 gives 46 and 45.4 gives 45. Below zero this differs from lround: -0.7 gives 0, not -1.
    return static_cast<int>(std::trunc(value + 0.5));
}

Core::C2DPoint RoundPoint(double x, double y)
{
    return {static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
}

} // namespace

CParamLinearMeterGraphicsBase::CParamLinearMeterGraphicsBase(Controls::IParamViewer& viewer, WidgetStateValue& state,
                                                             int statesCount)
    : m_viewer(viewer), m_state(state), m_track(statesCount)
{
    m_thumb.GetCatalog().SetCount(statesCount);
    m_viewer.GetPositionChangedEvent().AddListenerRef(m_positionCommand);
    m_viewer.GetReverseChangedEvent().AddListenerRef(m_positionCommand);
    m_state.GetValueChangedEventProvider().AddListenerRef(m_stateCommand);
    // Taken straight from the viewer, without notifications. The state index is not fetched here
    // because ConvertState is pure virtual until the subclass is constructed.
    m_track.SetFillFraction(static_cast<float>(m_viewer.GetPosition()));
    m_track.SetReversed(m_viewer.IsReverse());
}

CParamLinearMeterGraphicsBase::~CParamLinearMeterGraphicsBase()
{
    // The commands are members of this object while the viewer and the state outlive it; a
    // listener left behind would be called on a destroyed drawer.
    m_state.GetValueChangedEventProvider().RemoveListenerRef(m_stateCommand);
    m_viewer.GetReverseChangedEvent().RemoveListenerRef(m_positionCommand);
    m_viewer.GetPositionChangedEvent().RemoveListenerRef(m_positionCommand);
}

void CParamLinearMeterGraphicsBase::SetCentres(double trackH, double trackV, double thumbH, double thumbV)
{
    m_trackH = trackH;
    m_trackV = trackV;
    m_thumbH = thumbH;
    m_thumbV = thumbV;
    // Only a repaint is requested. The overhangs depend on the centres, so the size follows them
    // only after UpdateSize or SetSize.
    InvalidateAll();
}

CParamLinearMeterGraphicsBase::Centres CParamLinearMeterGraphicsBase::ResolveCentres() const
{
    const Core::C2DSize track = m_track.GetSize();
    const Core::C2DSize thumb = m_thumb.GetMaxImageSize();
    // The track's centre along its own length plays no part: m_trackH is ignored for a horizontal
    // track and m_trackV for a vertical one.
    if (m_track.IsHorizontal())
        return {Resolve(m_trackV, track.height), Resolve(m_thumbH, thumb.width), Resolve(m_thumbV, thumb.height)};
    return {Resolve(m_trackH, track.width), Resolve(m_thumbV, thumb.height), Resolve(m_thumbH, thumb.width)};
}

Core::C2DPoint CParamLinearMeterGraphicsBase::GetTrackOrigin() const
{
    const Centres c = ResolveCentres();
    // The track moves in by as much as the thumb sticks out at the start of its travel: a thumb
    // centre of 7 and a start margin of 4 put it at 3, while a margin of 7 or more leaves it at 0.
    const double along =
        std::max(0.0, c.thumbAlong - (m_track.IsHorizontal() ? m_track.GetMarginBefore() : m_track.GetMarginAfter()));
    // The larger centre sets the common line: with a track centre of 3 and a thumb centre of 7,
    // the track is shifted by 4 and the thumb by 0.
    const double across = std::max(c.trackAcross, c.thumbAcross) - c.trackAcross;
    return m_track.IsHorizontal() ? RoundPoint(along, across) : RoundPoint(across, along);
}

Core::C2DPoint CParamLinearMeterGraphicsBase::GetThumbPosition() const
{
    const Centres c = ResolveCentres();
    const Core::C2DSize track = m_track.GetSize();
    const Core::C2DPoint origin = GetTrackOrigin();
    const int b = m_track.GetMarginBefore();
    const int a = m_track.GetMarginAfter();
    const double f = m_track.GetFillFraction();
    // The travel runs from the first to the last pixel between the margins, hence the -1. A
    // horizontal track of width 100 with margins of 4 has a travel of 91; at 0.5 that rounds to
    // 46, so with the origin at 3 and a thumb centre of 7 the thumb's left edge is at 3 + 4 + 46 -
    // 7 = 46. A vertical track uses 1 - f because y grows downwards and full is at the top.
    // Reversal does not move the thumb.
    const double across = std::max(c.trackAcross, c.thumbAcross) - c.thumbAcross;
    if (m_track.IsHorizontal())
        return RoundPoint(origin.x + b + RoundUp(f * (track.width - b - a - 1)) - c.thumbAlong, across);
    return RoundPoint(across, origin.y + a + RoundUp((1.0 - f) * (track.height - b - a - 1)) - c.thumbAlong);
}

int CParamLinearMeterGraphicsBase::Overhang(bool atStart) const
{
    const Centres c = ResolveCentres();
    const Core::C2DSize thumb = m_thumb.GetMaxImageSize();
    const bool horizontal = m_track.IsHorizontal();
    // The start of the travel is the left end of a horizontal track and the top of a vertical one.
    const int startMargin = horizontal ? m_track.GetMarginBefore() : m_track.GetMarginAfter();
    const int endMargin = horizontal ? m_track.GetMarginAfter() : m_track.GetMarginBefore();
    // A thumb 15 long with its centre at 7 and margins of 4 sticks out by 7 - 4 = 3 at the start
    // and 15 - 1 - 7 - 4 = 3 at the end. Margins that cover the thumb give 0, never a negative
    // overhang.
    const int centre = static_cast<int>(std::lround(c.thumbAlong));
    if (atStart)
        return std::max(0, centre - startMargin);
    return std::max(0, (horizontal ? thumb.width : thumb.height) - 1 - centre - endMargin);
}

Core::C2DSize CParamLinearMeterGraphicsBase::ComputeSize() const
{
    const Centres c = ResolveCentres();
    const Core::C2DSize track = m_track.GetSize();
    const Core::C2DSize thumb = m_thumb.GetMaxImageSize();
    const bool horizontal = m_track.IsHorizontal();
    const int trackAcross = horizontal ? track.height : track.width;
    const int thumbAcross = horizontal ? thumb.height : thumb.width;
    // The largest extent before the common centre line plus the largest after it. A track 8 high
    // with centre 3 and a thumb 15 high with centre 7 give 7 + max(8, 5) = 15.
    const int across = static_cast<int>(
        std::lround(std::max(c.trackAcross, c.thumbAcross) + std::max(thumbAcross - c.thumbAcross, trackAcross - c.trackAcross)));
    const int along = (horizontal ? track.width : track.height) + Overhang(true) + Overhang(false);
    return horizontal ? Core::C2DSize(along, across) : Core::C2DSize(across, along);
}

void CParamLinearMeterGraphicsBase::SetSize(const Core::C2DSize& size)
{
    // The reverse of ComputeSize: 106 with overhangs of 3 and 3 leaves a track of 100. The track's
    // size across is kept, so a different size across only changes the drawer's bounds.
    // ComputeSize reads the track's current length, so a later UpdateSize keeps the length set
    // here.
    const int overhangs = Overhang(true) + Overhang(false);
    const Core::C2DSize track = m_track.GetSize();
    if (m_track.IsHorizontal())
        m_track.SetSize({size.width - overhangs, track.height});
    else
        m_track.SetSize({track.width, size.height - overhangs});
    C2DGraphicsBase::SetSize(size);
    InvalidateAll();
}

void CParamLinearMeterGraphicsBase::Draw(Graphics::IDrawSurface& surface)
{
    // The track is painted first so that the thumb lies on top. Each has its own saved transform;
    // otherwise the thumb's offset would be added to the track's.
    const Core::C2DPoint origin = GetTrackOrigin();
    surface.SaveState();
    surface.GetTransform().Translate(origin.x, origin.y);
    m_track.Draw(surface);
    surface.RestoreState();
    const Core::C2DPoint thumb = GetThumbPosition();
    surface.SaveState();
    surface.GetTransform().Translate(thumb.x, thumb.y);
    m_thumb.SetSize(m_thumb.GetMaxImageSize());
    m_thumb.Draw(surface);
    surface.RestoreState();
}

bool CParamLinearMeterGraphicsBase::HitTest(const Core::C2DPoint& point)
{
    // Each piece tests the point in its own coordinates, so the offsets have to match those used
    // in Draw.
    const Core::C2DPoint origin = GetTrackOrigin();
    if (m_track.HitTest({point.x - origin.x, point.y - origin.y}))
        return true;
    const Core::C2DPoint thumb = GetThumbPosition();
    return m_thumb.HitTest({point.x - thumb.x, point.y - thumb.y});
}

bool CParamLinearMeterGraphicsBase::IsTransparent()
{
    // Even an opaque track leaves gaps when the thumb makes the whole larger: a natural size of
    // 106 x 15 around a track of 100 x 8 has uncovered areas that the background must show
    // through.
    const Core::C2DSize natural = ComputeSize();
    const Core::C2DSize track = m_track.GetSize();
    return m_track.IsTransparent() || natural.width > track.width || natural.height > track.height;
}

Core::C2DRectangle CParamLinearMeterGraphicsBase::ThumbRect() const
{
    // Uses the largest image size rather than the current image's, so the rectangle stays the same
    // when the state changes.
    return {GetThumbPosition(), m_thumb.GetMaxImageSize()};
}

void CParamLinearMeterGraphicsBase::UpdatePosition()
{
    // The old rectangles must be taken before the track is updated, since they are calculated from
    // the fraction it holds.
    const Core::C2DRectangle oldThumb = ThumbRect();
    const Core::C2DRectangle oldFill = m_track.GetFilledRect();
    const float before = m_track.GetFillFraction();
    const bool wasReversed = m_track.IsReversed();
    m_track.SetFillFraction(static_cast<float>(m_viewer.GetPosition()));
    m_track.SetReversed(m_viewer.IsReverse());
    // Read back from the track, so the comparison is between the values it really holds, in float
    // precision.
    const float after = m_track.GetFillFraction();
    const bool reversed = m_track.IsReversed();
    // A meter fed the same value again (most of them, most of the time) repaints nothing.
    if (after == before && reversed == wasReversed)
        return;
    // The old place is repainted to remove the thumb and the new one to show it. Without thumb
    // images the rectangle is empty and neither is notified.
    const Core::C2DRectangle thumb = ThumbRect();
    if (thumb.width > 0 && thumb.height > 0) {
        GetInvalidateEvent().Notify(oldThumb);
        GetInvalidateEvent().Notify(thumb);
    }
    const Core::C2DPoint origin = GetTrackOrigin();
    // Reversal swaps the images over the whole track, so the changed band alone would not be
    // enough then either.
    if (reversed != wasReversed || before == 0.0F || before == 1.0F || after == 0.0F || after == 1.0F) {
        // The end pieces change too.
        GetInvalidateEvent().Notify({origin, m_track.GetSize()});
        return;
    }
    GetInvalidateEvent().Notify(ChangedBand(oldFill, m_track.GetFilledRect(), origin));
}

Core::C2DRectangle CParamLinearMeterGraphicsBase::ChangedBand(const Core::C2DRectangle& oldFill,
                                                              const Core::C2DRectangle& newFill,
                                                              const Core::C2DPoint& origin) const
{
    // Both fills start at the same end of the track: only the span between their other ends
    // changes.
    if (m_track.IsHorizontal()) {
        // Fills starting at x = 4 with widths 30 and 45 end at 34 and 49; with the origin at 3 the
        // band starts at 37 and is 15 wide. The order of old and new does not matter, and a change
        // too small to move the edge gives width 0.
        const int from = std::min(oldFill.x + oldFill.width, newFill.x + newFill.width);
        const int to = std::max(oldFill.x + oldFill.width, newFill.x + newFill.width);
        return {origin.x + from, origin.y + newFill.y, to - from, newFill.height};
    }
    // A vertical fill grows up from the bottom, so its top edge is the one that moves: tops of 60
    // and 45 give a band 15 high starting at 45.
    const int from = std::min(oldFill.y, newFill.y);
    const int to = std::max(oldFill.y, newFill.y);
    return {origin.x + newFill.x, origin.y + from, newFill.width, to - from};
}

void CParamLinearMeterGraphicsBase::UpdateState()
{
    const int index = ConvertState(m_state.GetValue());
    // Compared before SetStateIndex, after which the two would be the same. The thumb is repainted
    // even when the index stays as it was.
    const bool trackChanges = index != m_track.GetStateIndex();
    m_track.SetStateIndex(index);
    m_thumb.SetCurrentImage(index);
    GetInvalidateEvent().Notify(ThumbRect());
    // The track has images per state too: it is repainted in the new one.
    if (trackChanges)
        GetInvalidateEvent().Notify({GetTrackOrigin(), m_track.GetSize()});
}

} // namespace Vesk::DataModel::GUIWidgets
