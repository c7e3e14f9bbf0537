// The light widget adapter as a native widget: hosting the root, keeping size and enabled state
// in step with it, drawing it and answering the widget operations for the tree.
#include "framework/gui/light/CLightWidgetAdapter.h"
#include "framework/core/core/VeskAssert.h"
#include "framework/gui/events/IEnableEvent.h"
#include "framework/gui/events/ISizeEvent.h"
#include "framework/gui/light/CLightWidgetAdapterDragSource.h"
#include "framework/gui/light/CLightWidgetAdapterDropTarget.h"
#include "framework/gui/light/LightWidgetSearch.h"
#include "framework/gui/native/CDummyEvent.h"

namespace Vesk::GUI {

namespace {

constexpr int kOwnBitmapBuffering = 2;

} // namespace

// The input manager and the mouse target refer to each other. Members are built in declaration
// order, so the manager is handed a mouse target that is not constructed yet and may only keep the
// reference.
CLightWidgetAdapter::CLightWidgetAdapter(ILightWidget* root, int ownership)
    : CWidgetEventsTarget(m_noEventsTarget), m_root(root, ownership == 1), m_inputManager(*this, *root, m_mouseTarget),
      m_mouseTarget(*root, m_inputManager), m_keyboardTarget(m_inputManager),
      m_rootSizeCommand(this, &CLightWidgetAdapter::OnRootSizeChanged),
      m_rootEnableCommand(this, &CLightWidgetAdapter::OnRootEnableChanged),
      m_ownEnableCommand(this, &CLightWidgetAdapter::OnOwnEnableChanged),
      m_focusCommand(this, &CLightWidgetAdapter::OnNativeFocusChanged)
{
    VESK_ASSERT(root != nullptr);
    SetBufferingMode(kOwnBitmapBuffering);
    root->SetHost(this, &m_inputManager);
    root->GetEnableChangedEvent().AddListenerRef(m_rootEnableCommand);
    root->GetDrawGraphics().GetSizeChangedEvent().AddListenerRef(m_rootSizeCommand);
    GetEnableChangedEvent().AddListenerRef(m_ownEnableCommand);
    GetFocusChangedEvent().AddListenerRef(m_focusCommand);
    // At the start the root decides: the view copies its size and enabled state. Later changes on
    // either side are carried to the other.
    SetSize(root->GetDrawGraphics().GetSize());
    Enable(root->IsEnabled());
}

// The root can outlive the adapter when it is not owned, and its events refer to command members
// of this object, so every listener is removed before those members go.
CLightWidgetAdapter::~CLightWidgetAdapter()
{
    ILightWidget* root = m_root.Get();
    GetFocusChangedEvent().RemoveListenerRef(m_focusCommand);
    GetEnableChangedEvent().RemoveListenerRef(m_ownEnableCommand);
    root->GetDrawGraphics().GetSizeChangedEvent().RemoveListenerRef(m_rootSizeCommand);
    root->GetEnableChangedEvent().RemoveListenerRef(m_rootEnableCommand);
    root->SetParent(nullptr, 1, nullptr);
    // The view goes before the tree it paints; the root holder deletes an owned root afterwards.
    if (GetView())
        Destroy();
}

// The native widget and the focused light widget can each refuse; with no light focus only the
// native answer counts. The cast is there because GetFocus is not const.
bool CLightWidgetAdapter::AllowsFocusLoss() const
{
    if (!CWidget::AllowsFocusLoss())
        return false;
    ILightWidget* focus = const_cast<CInputManager&>(m_inputManager).GetFocus();
    return !focus || focus->AllowsFocusLoss();
}

void CLightWidgetAdapter::SetMouseSensitive(bool sensitive)
{
    m_root->SetMouseSensitive(sensitive);
    CWidget::SetMouseSensitive(sensitive);
}

bool CLightWidgetAdapter::IsMouseSensitive() const
{
    // The tree is searched only when the view's own flag is off, so one sensitive light widget is
    // enough to make the view sensitive.
    if (CWidget::IsMouseSensitive())
        return true;
    ILightWidget* root = m_root.Get();
    return root && HasMouseSensitiveWidget(*root);
}

void CLightWidgetAdapter::SetCursor(const ICursor* cursor)
{
    m_root->SetCursor(cursor);
}

// Answers for the hovered widget, not for the root that SetCursor writes to, so it is null while
// nothing is hovered.
ICursor* CLightWidgetAdapter::GetCursor() const
{
    ILightWidget* hovered = m_mouseTarget.GetHovered();
    return hovered ? hovered->GetCursor() : nullptr;
}

bool CLightWidgetAdapter::AcceptsMouseAt(const Core::C2DPoint& point)
{
    return IsMouseSensitive() && m_mouseTarget.FindTarget(point) != nullptr;
}

// The capture goes too, or later mouse events would still be routed to the widget that held it.
void CLightWidgetAdapter::ResetMouseButtons()
{
    CWidget::ResetMouseButtons();
    (void)m_inputManager.SetCapture(nullptr);
}

Graphics::I2DGraphics* CLightWidgetAdapter::GetGraphics() const
{
    return &m_root.Get()->GetDrawGraphics();
}

void CLightWidgetAdapter::SetSize(const Core::C2DSize& size)
{
    CWidget::SetSize(size);
    // Reads the size back instead of passing the argument on, so the root matches what the base
    // class kept.
    m_root->GetDrawGraphics().SetSize(GetSize());
}

void CLightWidgetAdapter::OnSize(const ISizeEvent& event)
{
    m_root->GetDrawGraphics().SetSize(event.GetSize());
    CWidgetEventsTarget::OnSize(event);
}

void CLightWidgetAdapter::OnEnable(const IEnableEvent& event)
{
    m_root->Enable(event.IsEnabledState());
    CWidgetEventsTarget::OnEnable(event);
}

void CLightWidgetAdapter::OnDestroy(const IEvent& event)
{
    DropFocusAndHover();
    CWidgetEventsTarget::OnDestroy(event);
}

void CLightWidgetAdapter::DropFocusAndHover()
{
    // The focused widget hears the loss; the view gives up the native focus.
    (void)m_inputManager.SetFocus(nullptr);
    // The light focus is already cleared here, so the native loss that reaches
    // OnNativeFocusChanged finds no light widget to tell a second time.
    if (HasFocus())
        SetFocus(false);
    m_mouseTarget.ClearHovered();
}

void CLightWidgetAdapter::ClearLightWidgets()
{
    DropFocusAndHover();
    (void)m_inputManager.SetCapture(nullptr);
    // Focus, hover and capture are plain pointers into the tree, so they are dropped before the
    // children they may point to.
    m_root->RemoveAllChildren();
}

// A root resized to 200x100 gives the view 200x100, and SetSize writes the same 200x100 back to
// the root. The exchange ends there only if setting an unchanged size raises no event.
void CLightWidgetAdapter::OnRootSizeChanged()
{
    SetSize(m_root->GetDrawGraphics().GetSize());
}

void CLightWidgetAdapter::OnRootEnableChanged()
{
    Enable(m_root->IsEnabled());
}

void CLightWidgetAdapter::OnOwnEnableChanged()
{
    m_root->Enable(IsEnabled());
}

// The view took or lost the native keyboard focus: the focused light widget hears it.
void CLightWidgetAdapter::OnNativeFocusChanged()
{
    // The focus command brings no event along, but the keyboard target's methods require one.
    Private::CDummyEvent event;
    if (HasFocus())
        m_keyboardTarget.OnFocusGained(event);
    else
        m_keyboardTarget.OnFocusLost(event);
}

} // namespace Vesk::GUI
