/*
 * Ties the drag distance of a slider to the drawn track: a size change of the track or a new
 * orientation recomputes the pixel range that the base class uses.
 */
#include "framework/appengine/widgets/CSkinLinearParamSlider.h"

namespace Vesk::DataModel::GUIWidgets {

CSkinLinearParamSlider::CSkinLinearParamSlider(ICaptureParam* parameter, System::ITimerProvider* timers)
    : CParamKnobWidgetBase(parameter), m_graphics(GetControl(), GetStateValue()),
      m_mouse(BaseMouseHandler(), *this, GetControl(), GetPushableState(), timers, &m_graphics),
      m_keyboard(BaseKeyboardHandler(), *this, GetControl())
{
    m_graphics.GetTrack().GetSizeChangedEvent().AddListenerRef(m_trackSize);
    SetHorizontalTrack(false);
    LinkFineEditDialogs();
    ConnectGraphics();
}

CSkinLinearParamSlider::~CSkinLinearParamSlider()
{
    // The track's event holds a reference to m_trackSize, which is destroyed before the graphics,
    // so it is unhooked here.
    DisconnectGraphics();
    m_graphics.GetTrack().GetSizeChangedEvent().RemoveListenerRef(m_trackSize);
}

void CSkinLinearParamSlider::SetHorizontalTrack(bool horizontal)
{
    // The track must turn first, since UpdatePixelRange reads its orientation to choose width or
    // height.
    m_graphics.GetTrack().SetHorizontal(horizontal);
    SetHorizontal(horizontal);
    UpdatePixelRange();
}

void CSkinLinearParamSlider::UpdatePixelRange()
{
    const CMultiBitmapLinearDrawer& track = m_graphics.GetTrack();
    const Core::C2DSize size = track.GetSize();
    const int length = track.IsHorizontal() ? size.width : size.height;
    // A horizontal track 200 wide with margins of 10 and 10 gives a range of 180.
    SetPixelRange(length - track.GetMarginBefore() - track.GetMarginAfter());
}

} // namespace Vesk::DataModel::GUIWidgets
