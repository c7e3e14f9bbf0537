// The load-plug-in action's editor window: the window made over the bound objects, the
// show-editor parameter opening and closing it, and the user's close turning the parameter off.
#include "audio/plugin/IAudioPlugin.h"
#include "audio/pluginhost/common/CLoadAudioPluginAction.h"
#include "audio/pluginhost/common/CPluginEditorControl.h"
#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/appengine/ui/CGUISkinWidget.h"

namespace Vesk::Audio::PluginHost {

void CLoadAudioPluginAction::CreateEditorControl()
{
    if (m_editorGiven)
        return;
    SPluginEditorBindings bindings;
    if (m_bound.hostWidget != nullptr)
        bindings.hostWidget = static_cast<GUI::IWidget*>(m_bound.hostWidget->GetMember(AppEngine::CGUISkinWidget::kWidgetFaceId));
    bindings.editorX = m_bound.editorX;
    bindings.editorY = m_bound.editorY;
    bindings.alwaysOnTop = m_bound.alwaysOnTop;
    bindings.alive = m_bound.alive;
    bindings.zoom = m_bound.zoom;
    bindings.customName = m_bound.customName;
    bindings.displayPrefix = m_config.displayPrefix;
    bindings.genericEditorSkinPath = m_config.genericEditorSkinPath;
    m_editor = std::make_unique<CPluginEditorControl>(std::move(bindings), &m_onEditorClosed);
}

void CLoadAudioPluginAction::OnShowEditorParamChanged()
{
    if (!m_editorFollowsParam || m_editor == nullptr || m_bound.showEditor == nullptr)
        return;
    Plugin::IAudioPlugin* plugin = GetHeldPlugin();
    if (plugin == nullptr)
        return;
    if (m_bound.showEditor->GetValue() != 0.0) {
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
    if (m_undoCapture != nullptr)
        m_undoCapture->BeginCapture();
    AppEngine::ActionAttributes::SetInOneEdit(*m_bound.showEditor, 0.0);
    if (m_undoCapture != nullptr)
        m_undoCapture->EndCapture();
    m_editorFollowsParam = true;
}

} // namespace Vesk::Audio::PluginHost
