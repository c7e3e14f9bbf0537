/*
 * Runs one edit window from opening to teardown. OpenAt creates it, which leads to OnCreate: the
 * derived dialog fills the edit box, LayOut sizes the window to it, and the listeners and the
 * capture start. OnDestroy undoes this in the order listeners, edit box, capture. The window's
 * loss of focus goes through a posted command, while Return and the edit box's loss of focus
 * destroy the window directly.
 */
#include "framework/appengine/widgets/CFineEditDialogBase.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/gui/WidgetScreen.h"
#include "framework/gui/light/ILightWidget.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/PopupPlacement.h"
#include <cmath>

namespace Vesk::DataModel::GUIWidgets {

namespace {

// Destroys the dialog's window, unless the dialog is gone.
class CPostedDestruction : public Core::ICommand {
public:
    explicit CPostedDestruction(std::weak_ptr<CFineEditDialogBase*> dialog) : m_dialog(std::move(dialog)) {}
    void Execute() override
    {
        // The shared object holds only a pointer to the dialog, so the lock tells that the dialog
        // exists but does not keep it alive.
        if (const std::shared_ptr<CFineEditDialogBase*> dialog = m_dialog.lock())
            (*dialog)->Destroy();
    }

private:
    std::weak_ptr<CFineEditDialogBase*> m_dialog;
};

} // namespace

CFineEditDialogBase::CFineEditDialogBase(GUI::Widgets::CTextEditBoxBase& editBox, Core::ICapture& capture)
    : CToolkitDialog(0, false), m_editBox(editBox), m_capture(capture)
{
    SetCloseOnEscape(true);
}

CFineEditDialogBase::~CFineEditDialogBase()
{
    // Reset first, so that a destruction still queued finds its handle expired.
    m_self.reset();
    Destroy();
    // Does nothing after OnDestroy, which has already cleared m_listening.
    Listen(false);
}

bool CFineEditDialogBase::OpenAt(GUI::ILightWidget& opener, const Core::C2DPoint& screenPoint)
{
    Show(false);
    if (!CreateInLightWidget(&opener))
        return false;
    GUI::Native::CNativeWindow* native = GetNativeWindow();
    if (GUI::Native::CBackendWindows* windows = GUI::Native::CBackendWindows::GetCurrent(); windows && native)
        windows->SetWindowKind(*native, GUI::Native::ENativeWindowKind::kPopup, native->GetOwner());
    (void)SetPosition(PlaceBelow(opener, screenPoint));
    BringToFront();
    Show(true);
    return true;
}

// From where the control is on the screen now; at the point given when it shows nowhere.
Core::C2DPoint CFineEditDialogBase::PlaceBelow(GUI::ILightWidget& opener, const Core::C2DPoint& screenPoint)
{
    GUI::IWidget* host = opener.GetHostWidget();
    if (host == nullptr)
        return screenPoint;
    // Has to come before the screen position is read, which could otherwise be out of date.
    GUI::SyncScreenPlace(*host);
    const Core::C2DPoint control = opener.GetScreenPosition();
    const Core::C2DSize controlSize = opener.GetSize();
    // LayOut sets this size during creation, so the window can be placed only once it exists.
    const Core::C2DSize size = GetSize();
    const GUI::Native::NativeRect place = GUI::Native::PlaceBelow(
        {static_cast<double>(control.x), static_cast<double>(control.y), static_cast<double>(controlSize.width),
         static_cast<double>(controlSize.height)},
        {static_cast<double>(size.width), static_cast<double>(size.height)}, GUI::Native::GetScreenSize());
    // Rounds to the nearest pixel: 99.6 gives 100, where a plain cast would give 99.
    return {static_cast<int>(std::lround(place.x)), static_cast<int>(std::lround(place.y))};
}

bool CFineEditDialogBase::OnCreate(const GUI::IWindowCreateEvent& /*event*/)
{
    const std::string title = PrepareEditBox();
    GUI::IWidget* content = PrepareContent();
    if (content == nullptr) {
        // Nothing to type in: the gesture ends as soon as it began.
        m_capture.BeginCapture();
        // Disconnected inside the capture, as in OnDestroy, so a value changed by disconnecting
        // still belongs to the gesture.
        DisconnectEditBox();
        m_capture.EndCapture();
        return false;
    }
    SetTitle(title.c_str());
    LayOut(*content);
    // Only after LayOut, which moves the focus to the edit box: a focus change during the layout
    // must not close the dialog.
    Listen(true);
    m_capture.BeginCapture();
    return true;
}

void CFineEditDialogBase::LayOut(GUI::IWidget& content)
{
    (void)m_editBox.CreateInWidget(&content);
    (void)m_editBox.SetPosition({0, 0});
    const Core::C2DSize size = m_editBox.GetSize();
    GetContentWidget().SetSize(size);
    SetSize(size);
    m_editBox.SetFocus(true);
}

void CFineEditDialogBase::Listen(bool listen)
{
    // Keeps adding and removing paired, so repeated calls neither register a listener twice nor
    // remove one that is not there.
    if (listen == m_listening)
        return;
    m_listening = listen;
    if (listen) {
        GetFocusChangedEvent().AddListenerRef(m_lostFocus);
        m_editBox.GetFocusChangedEvent().AddListenerRef(m_editFocus);
        m_editBox.GetReturnEvent().AddListenerRef(m_close);
    } else {
        m_editBox.GetReturnEvent().RemoveListenerRef(m_close);
        m_editBox.GetFocusChangedEvent().RemoveListenerRef(m_editFocus);
        GetFocusChangedEvent().RemoveListenerRef(m_lostFocus);
    }
}

void CFineEditDialogBase::OnDestroy(const GUI::IEvent& event)
{
    // Comes first, so that focus changes during the teardown do not ask for another destruction.
    Listen(false);
    DisconnectEditBox();
    m_capture.EndCapture();
    CWidgetEventsTarget::OnDestroy(event);
}

void CFineEditDialogBase::OnWindowFocusChanged()
{
    // The event also reports gaining the focus, which must leave the window open.
    if (!HasFocus())
        PostDestruction();
}

void CFineEditDialogBase::OnEditBoxFocusChanged()
{
    if (!m_editBox.HasFocus())
        CloseNow();
}

void CFineEditDialogBase::PostDestruction()
{
    // The command takes m_self as a weak pointer, so a queued command does not delay its expiry.
    auto* command = new CPostedDestruction(m_self);
    (void)GetThreadInvoker().Post(command, true);
}

} // namespace Vesk::DataModel::GUIWidgets
