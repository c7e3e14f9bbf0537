/*
 * Turns keys into steps, resets or the z dialog, with one gesture spanning press, repeats and
 * release. Step opens an axis's capture and leaves it open; the release of one of the pad's keys,
 * or the loss of focus, ends the captures. Key events go on to the base target whether the pad
 * used them or not. Disabling the keys does not stop the clean-up on focus loss.
 */
#include "framework/appengine/widgets/CScratchPadKeyboardControl.h"
#include "framework/appengine/widgets/ActionKeys.h"
#include "framework/appengine/widgets/CScratchPadMouseControl.h"
#include "framework/appengine/widgets/ParamSteps.h"
#include "framework/gui/events/VirtualKeys.h"

namespace Vesk::DataModel::GUIWidgets {

namespace {

constexpr int kShift = 1;

} // namespace

CScratchPadKeyboardControl::CScratchPadKeyboardControl(GUI::IKeyboardTarget* forward, GUI::ILightWidget& widget,
                                                       Controls::IParamControl& x, Controls::IParamControl& y,
                                                       Controls::IParamControl& z)
    : CKeyboardTarget(forward), m_widget(widget), m_x(x), m_y(y), m_z(z), m_fineEdit(widget, z)
{
}

CScratchPadKeyboardControl::~CScratchPadKeyboardControl()
{
    m_fineEdit.Close();
}

// Both AcceptsKey and OnKeyUp rely on this test, so a key that steps an axis in OnKeyDown must
// also pass here; otherwise its release would not end the capture.
bool CScratchPadKeyboardControl::IsOwnKey(const GUI::IKeyEvent& event)
{
    return IsParamEditCharacter(event) || IsStepKey(event);
}

bool CScratchPadKeyboardControl::AcceptsKey(const GUI::IKeyEvent& event)
{
    if (IsEnabled() && IsOwnKey(event))
        return true;
    return CKeyboardTarget::AcceptsKey(event);
}

void CScratchPadKeyboardControl::Step(Controls::IParamControl& axis, double pixelRange, double n)
{
    axis.BeginCapture();
    // The move is relative to the present position: without discrete positions, a range of 40
    // makes one unit 0.025, and a repeat count of 3 moves by 0.075.
    axis.SetPosition(axis.GetPosition() + StepDistance(axis, pixelRange, n));
}

void CScratchPadKeyboardControl::SetFineModes(bool fine)
{
    m_x.SetFineMode(fine);
    m_y.SetFineMode(fine);
    m_z.SetFineMode(fine);
}

void CScratchPadKeyboardControl::EndCaptures()
{
    m_x.EndCapture();
    m_y.EndCapture();
    // The dialog opened by "e" or a double click holds the capture of z until it closes.
    if (!m_fineEdit.HoldsCapture())
        m_z.EndCapture();
}

void CScratchPadKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (IsEnabled()) {
        // Set ahead of the switches, so that Shift already applies to the step made by this very
        // event.
        SetFineModes(event.IsModifierDown(kShift));
        const double count = event.GetRepeatCount();
        // On a reversed z, "+" with a repeat count of 2 steps by -2 units and "-" by +2.
        const double zSign = m_z.IsReverse() ? -1.0 : 1.0;
        switch (KeyCharacter(event)) {
        case '+': Step(m_z, m_zRange, zSign * count); break;
        case '-': Step(m_z, m_zRange, -zSign * count); break;
        case 'D':
        case 'd':
            // The captures enclose the resets, and EndCaptures follows at once instead of waiting
            // for the release of the key.
            m_x.BeginCapture();
            m_y.BeginCapture();
            m_z.BeginCapture();
            m_x.ResetToDefault();
            m_y.ResetToDefault();
            m_z.ResetToDefault();
            EndCaptures();
            break;
        case 'E':
        case 'e':
            if (m_zEnabled) {
                const Core::C2DPoint screen = m_widget.GetScreenPosition();
                const Core::C2DSize size = m_widget.GetSize();
                m_fineEdit.Open({screen.x + size.width / 2, screen.y + size.height / 2});
            }
            break;
        default: break;
        }
        switch (event.GetVirtualKey()) {
        case GUI::Keys::kArrowRight: Step(m_x, m_xRange, count); break;
        case GUI::Keys::kArrowLeft: Step(m_x, m_xRange, -count); break;
        case GUI::Keys::kArrowUp: Step(m_y, m_yRange, count); break;
        case GUI::Keys::kArrowDown: Step(m_y, m_yRange, -count); break;
        // A page is a multiple of the arrow step: a factor of 10 and a repeat count of 2 give 20
        // units.
        case GUI::Keys::kPgUp: Step(m_y, m_yRange, count * m_y.GetPageStepFactor()); break;
        case GUI::Keys::kPgDn: Step(m_y, m_yRange, -count * m_y.GetPageStepFactor()); break;
        default: break;
        }
    }
    CKeyboardTarget::OnKeyDown(event);
}

void CScratchPadKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event)
{
    if (IsEnabled()) {
        // The release of one key ends the captures of all axes: with Left and Up held, letting go
        // of Left closes y as well, and a further repeat of Up opens it again through Step.
        if (IsOwnKey(event))
            EndCaptures();
        SetFineModes(event.IsModifierDown(kShift));
    }
    CKeyboardTarget::OnKeyUp(event);
}

void CScratchPadKeyboardControl::OnFocusLost(const GUI::IEvent& event)
{
    // Every capture ends, x and y included: a key still held or a drag cut short by the focus
    // moving away would otherwise leave a gesture open in the host and in undo.
    if (m_mouse != nullptr)
        m_mouse->EndGestures();
    EndCaptures();
    CKeyboardTarget::OnFocusLost(event);
}

} // namespace Vesk::DataModel::GUIWidgets
