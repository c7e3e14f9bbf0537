// The load-plug-in action's editor window: the window made over the bound objects, the
// show-editor parameter opening and closing it, the user's close turning the parameter off, and
// the host widget's window changes and native view carrying the window along.
#include "audio/plugin/IAudioPlugin.h"
#include "audio/pluginhost/common/CLoadAudioPluginAction.h"
#include "audio/pluginhost/common/CPluginEditorControl.h"
#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/appengine/ui/CGUISkinWidget.h"

namespace Vesk::Audio::PluginHost {

// Keeps the plug-in editor window in step with three sources: the show-editor parameter, the user
// closing the window, and the host widget's window events. CreateEditorControl resolves the host
// view first, because ObserveHost attaches its listeners to that view and does nothing without
// one. The handlers then open or destroy the native window through m_editor, using the plug-in
// currently held. Where a handler writes the show-editor parameter itself, it lowers
// m_editorFollowsParam around the write, so that OnShowEditorParamChanged does not act on a change
// the window has already made.
void CLoadAudioPluginAction::CreateEditorControl()
{
    if (m_bound.hostWidget != nullptr)
        m_bound.hostView = static_cast<GUI::IWidget*>(m_bound.hostWidget->GetMember(AppEngine::CGUISkinWidget::kWidgetFaceId));
    // An editor that was supplied is kept, yet the host view above is still refreshed for
    // ObserveHost and OnHostReattached.
    if (m_editorGiven)
        return;
    SPluginEditorBindings bindings;
    bindings.hostWidget = m_bound.hostView;
    bindings.editorX = m_bound.editorX;
    bindings.editorY = m_bound.editorY;
    bindings.alwaysOnTop = m_bound.alwaysOnTop;
    bindings.alive = m_bound.alive;
    bindings.zoom = m_bound.zoom;
    bindings.customName = m_bound.customName;
    bindings.displayPrefix = m_config.displayPrefix.str();
    bindings.genericEditorSkinPath = m_config.genericEditorSkinPath.str();
    m_editor = std::make_unique<CPluginEditorControl>(std::move(bindings), &m_onEditorClosed);
}

void CLoadAudioPluginAction::OnShowEditorParamChanged()
{
    // The flag is down while a handler of this class writes the parameter, so such a write returns
    // here.
    if (!m_editorFollowsParam || m_editor == nullptr || m_bound.showEditor == nullptr)
        return;
    Plugin::IAudioPlugin* plugin = GetHeldPlugin();
    if (plugin == nullptr)
        return;
    if (m_bound.showEditor->GetValue() != 0.0) {
        // Opening needs a host widget, while closing below does not: a window that exists is
        // destroyed either way.
        if (m_bound.hostWidget != nullptr)
            m_editor->OpenEditor(*plugin);
    } else if (m_editor->HasWindow()) {
        m_editor->DestroyNativeWindow();
    }
}

void CLoadAudioPluginAction::OnEditorClosedByUser()
{
    if (m_bound.showEditor == nullptr)
        return;
    m_editorFollowsParam = false;
    // The capture spans the parameter write, so the close is recorded as one step; Begin and End
    // must stay paired.
    if (m_undoCapture != nullptr)
        m_undoCapture->BeginCapture();
    AppEngine::ActionAttributes::SetInOneEdit(*m_bound.showEditor, 0.0);
    if (m_undoCapture != nullptr)
        m_undoCapture->EndCapture();
    m_editorFollowsParam = true;
}

void CLoadAudioPluginAction::ObserveHost(bool observe)
{
    GUI::IWidget* host = m_bound.hostView;
    if (host == nullptr)
        return;
    // Both branches must name the same three events and listeners, and hostView must not change
    // between the two calls, or listeners stay behind on the old view.
    if (observe) {
        host->GetWindowChangedEvent().AddListenerRef(m_onHostReattached);
        host->GetCreatedEvent().AddListenerRef(m_onHostCreated);
        host->GetDestroyEvent().AddListenerRef(m_onHostDestroyed);
    } else {
        host->GetWindowChangedEvent().RemoveListenerRef(m_onHostReattached);
        host->GetCreatedEvent().RemoveListenerRef(m_onHostCreated);
        host->GetDestroyEvent().RemoveListenerRef(m_onHostDestroyed);
    }
}

// Opening the editor again makes its native window under the widget's present owner window,
// raised, placed and shown as for any opening.
void CLoadAudioPluginAction::OnHostReattached()
{
    Plugin::IAudioPlugin* plugin = GetHeldPlugin();
    if (plugin == nullptr || m_editor == nullptr || !IsEditorShown())
        return;
    // Read before OpenEditor, which can change the answer; the test after the opening needs the
    // earlier state.
    const bool wasCreated = m_editor->IsWindowCreated();
    if (wasCreated && m_bound.hostView->GetOwnerWindow() == nullptr)
        return;
    m_editor->OpenEditor(*plugin);
    if (wasCreated || m_bound.showEditor == nullptr)
        return;
    // The window was not there before this opening, so the parameter is set to 1 to match it.
    m_editorFollowsParam = false;
    AppEngine::ActionAttributes::SetInOneEdit(*m_bound.showEditor, 1.0);
    m_editorFollowsParam = true;
}

void CLoadAudioPluginAction::OnHostCreated()
{
    Plugin::IAudioPlugin* plugin = GetHeldPlugin();
    if (plugin != nullptr && m_editor != nullptr && m_editor->HasWindow() && IsEditorShown())
        m_editor->OpenEditor(*plugin);
}

void CLoadAudioPluginAction::OnHostDestroyed()
{
    // The window goes but the parameter keeps its value.
    if (m_editor != nullptr && m_editor->HasWindow())
        m_editor->DestroyNativeWindow();
}

} // namespace Vesk::Audio::PluginHost
