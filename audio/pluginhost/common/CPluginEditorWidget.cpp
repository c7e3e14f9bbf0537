/*
 * Keeps the editor of a slot's plug-in open inside a host widget of the skin. Connect finds the
 * property, host and parameters and subscribes to them; a slot change swaps the held plug-in,
 * while show and host changes run Refresh, which settles the open state and then the size. Most
 * steps ask GetEditor anew, which derives the editor from m_holder and the configuration, so
 * m_holder must stay valid until the editor is closed. Disconnect undoes the subscriptions before
 * it clears the pointers they were made through.
 */
#include "audio/pluginhost/common/CPluginEditorWidget.h"

#include <utility>

#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/IPluginEditor.h"
#include "audio/plugin/skingui/CHostedSkinEditor.h"
#include "audio/pluginhost/common/IAudioPluginPropertyValue.h"
#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/appengine/ui/CGUISkinWidget.h"
#include "framework/appengine/ui/CustomWidgetElements.h"
#include "framework/core/system/ITimerProvider.h"
#include "framework/gui/IWidget.h"

namespace Vesk::Audio::PluginHost {

CPluginEditorWidget::CPluginEditorWidget(SConfig config) : m_config(std::move(config)) {}

CPluginEditorWidget::~CPluginEditorWidget()
{
    if (m_genericEditor != nullptr)
        m_genericEditor->SetHostedPlugin(nullptr);
}

Core::IMessageLog* CPluginEditorWidget::SetMessageLog(Core::IMessageLog* log)
{
    return std::exchange(m_log, log);
}

bool CPluginEditorWidget::Connect(AppEngine::IAppGuiConnect& connect)
{
    // A second connection replaces the first; the log set for this one stays.
    Core::IMessageLog* log = m_log;
    Disconnect();
    m_log = log;
    (void)AppEngine::ConnectIdentifier(connect, m_config.pluginPropertyId, "object", m_log, m_property);
    if (m_property != nullptr)
        m_property->GetValueChangedEventProvider().AddListenerRef(m_pluginChanged);
    if (Runtime::IDynamicObject* host = connect.GetObject(AppEngine::kCurrentWidgetId))
        m_host = static_cast<GUI::IWidget*>(host->GetMember(AppEngine::CGUISkinWidget::kWidgetFaceId));
    ObserveHost(true);
    // A missing show parameter leaves m_show null, which IsHiddenByParam treats as shown.
    m_show = AppEngine::FindQuietly<DataModel::IConstCaptureParam>(connect, m_config.showParamId.c_str());
    if (m_show != nullptr)
        m_show->GetValueChangedEventProvider().AddListenerRef(m_showChanged);
    m_zoom = AppEngine::FindQuietly<DataModel::IConstCaptureParam>(connect, kZoomParamId);
    if (m_zoom != nullptr)
        m_zoom->GetValueChangedEventProvider().AddListenerRef(m_zoomChanged);
    // The generic editor survives Disconnect, so a later connection sets its skin file again; on a
    // first connection there is none yet and GetEditor does it on creation.
    if (m_genericEditor != nullptr)
        m_genericEditor->SetHostedSkinFile(m_config.genericEditorSkinPath.c_str());
    m_notifier = connect.GetNotifier();
    m_timers = connect.GetTimerProvider();
    if (m_timers != nullptr)
        m_timers->AddTimer(kIdlePeriodMs, &m_idle);
    // The listener reports later changes only, so a plug-in already in the slot is picked up here.
    // This comes after m_notifier is set because the refresh may have to report a new size.
    OnPluginChanged();
    return m_property != nullptr;
}

void CPluginEditorWidget::Disconnect()
{
    if (m_timers != nullptr)
        m_timers->RemoveTimer(&m_idle, false);
    ObserveHost(false);
    if (m_property != nullptr)
        m_property->GetValueChangedEventProvider().RemoveListenerRef(m_pluginChanged);
    if (m_show != nullptr)
        m_show->GetValueChangedEventProvider().RemoveListenerRef(m_showChanged);
    if (m_zoom != nullptr)
        m_zoom->GetValueChangedEventProvider().RemoveListenerRef(m_zoomChanged);
    // The property, show and host listeners are already off, so nothing they report during the
    // close can open the editor again.
    ClosePlugin();
    m_timers = nullptr;
    m_log = nullptr;
    m_notifier = nullptr;
    m_property = nullptr;
    m_show = nullptr;
    m_zoom = nullptr;
    m_host = nullptr;
}

void CPluginEditorWidget::ObserveHost(bool observe)
{
    if (m_host == nullptr)
        return;
    // Creation and window changes share one command, since Refresh opens the editor in whatever
    // native handle the host has at that moment. Destruction just closes it.
    if (observe) {
        m_host->GetCreatedEvent().AddListenerRef(m_hostChanged);
        m_host->GetWindowChangedEvent().AddListenerRef(m_hostChanged);
        m_host->GetDestroyEvent().AddListenerRef(m_hostDestroyed);
    } else {
        m_host->GetCreatedEvent().RemoveListenerRef(m_hostChanged);
        m_host->GetWindowChangedEvent().RemoveListenerRef(m_hostChanged);
        m_host->GetDestroyEvent().RemoveListenerRef(m_hostDestroyed);
    }
}

Plugin::IAudioPlugin* CPluginEditorWidget::GetPlugin() const
{
    return m_holder != nullptr ? m_holder->Get() : nullptr;
}

// Adds no reference; OnPluginChanged adds the one that m_holder owns.
Core::IRefCountItem<Plugin::IAudioPlugin*>* CPluginEditorWidget::ReadHolder() const
{
    if (m_property == nullptr)
        return nullptr;
    const auto* value =
        static_cast<const IAudioPluginPropertyValue*>(m_property->GetValue().GetMember(IAudioPluginPropertyValue::InterfaceId));
    return value != nullptr ? value->GetPlugin() : nullptr;
}

Plugin::IPluginEditor* CPluginEditorWidget::GetEditor()
{
    Plugin::IAudioPlugin* plugin = GetPlugin();
    if (plugin == nullptr)
        return nullptr;
    Plugin::IPluginEditor* own = plugin->GetEditor();
    // Without a skin path the plug-in's own editor is the answer, even when null. With a path, the
    // generic editor is used if there is no own one or useGenericEditor is set.
    const bool generic = !m_config.genericEditorSkinPath.empty() && (own == nullptr || m_config.useGenericEditor);
    if (!generic)
        return own;
    if (m_genericEditor == nullptr) {
        m_genericEditor = Plugin::CHostedSkinEditor::Construct(nullptr, 1.0);
        if (m_genericEditor == nullptr)
            return nullptr;
        m_genericEditor->SetHostedSkinFile(m_config.genericEditorSkinPath.c_str());
    }
    // Repeated on each call, so asking for the editor also links the generic one to the present
    // plug-in again.
    m_genericEditor->SetHostedPlugin(plugin);
    return &m_genericEditor->GetHostedEditor();
}

bool CPluginEditorWidget::IsHiddenByParam() const
{
    // Exactly 0.5 is hidden and 0.51 is shown; the negated test makes NaN hidden as well.
    return m_show != nullptr && !(m_show->GetValue() > 0.5);
}

void CPluginEditorWidget::OnPluginChanged()
{
    Core::IRefCountItem<Plugin::IAudioPlugin*>* holder = ReadHolder();
    // The same holder means the same plug-in, and its editor stays open undisturbed. An empty slot
    // goes on, so that the size is brought up to date.
    if (holder != nullptr && holder == m_holder)
        return;
    ClosePlugin();
    // Read again because closing runs plug-in code: what is adopted is what the slot holds after
    // the close. A holder without a plug-in is not kept.
    holder = ReadHolder();
    if (holder != nullptr && holder->Get() != nullptr) {
        (void)holder->AddRef();
        m_holder = holder;
    }
    Refresh();
}

void CPluginEditorWidget::ClosePlugin()
{
    // The editor is reached through m_holder, and the Release below may drop the last reference to
    // the plug-in. Closing, unsubscribing and unlinking the generic editor therefore all come
    // first.
    if (Plugin::IPluginEditor* editor = GetEditor()) {
        editor->Close();
        RemoveSizeListener();
    }
    if (m_genericEditor != nullptr)
        m_genericEditor->SetHostedPlugin(nullptr);
    if (m_holder != nullptr) {
        (void)m_holder->Release();
        m_holder = nullptr;
    }
}

void CPluginEditorWidget::RemoveSizeListener()
{
    if (m_sizeListened == nullptr)
        return;
    m_sizeListened->GetSizeEvents().RemoveListenerRef(m_sizeChanged);
    m_sizeListened = nullptr;
}

void CPluginEditorWidget::UpdateOpenState()
{
    // Without a native handle there is nothing to open into; the host's created event runs this
    // again.
    if (m_host == nullptr || m_host->GetNativeHandle() == nullptr)
        return;
    Plugin::IPluginEditor* editor = GetEditor();
    if (editor == nullptr)
        return;
    if (IsHiddenByParam()) {
        // With keepOpen an open editor stays open while hidden, though UpdateSize still reports 0
        // by 0. One not yet opened waits until it is shown.
        if (m_config.keepOpen)
            return;
        editor->Close();
        RemoveSizeListener();
        return;
    }
    if (m_zoom != nullptr)
        editor->SetZoom(m_zoom->GetValue() * 0.01);
    // Asked on every run, also when the editor is open already; a failed open waits for the next.
    (void)editor->Open(m_host->GetNativeHandle());
    // CloseEditor leaves the listener on, so this check keeps a reopening after a host rebuild
    // from adding it a second time.
    if (m_sizeListened == nullptr) {
        editor->GetSizeEvents().AddListenerRef(m_sizeChanged);
        m_sizeListened = editor;
    }
}

void CPluginEditorWidget::UpdateSize()
{
    // The old size is kept for comparison: hiding a 640 by 480 editor gives 0 by 0 and one
    // notification, and a further refresh while hidden gives none. SetWidth and SetHeight write
    // the same fields, so a size imposed by the layout is compared too.
    const double width = m_width;
    const double height = m_height;
    m_width = 0.0;
    m_height = 0.0;
    Plugin::IPluginEditor* editor = GetEditor();
    if (!IsHiddenByParam() && editor != nullptr) {
        const Plugin::ICustomPluginGUI::CSize size = editor->GetSize();
        m_width = size.width;
        m_height = size.height;
    }
    if (m_notifier != nullptr && (m_width != width || m_height != height))
        m_notifier->NotifySizeChanged();
}

void CPluginEditorWidget::ApplyZoom()
{
    if (m_zoom == nullptr)
        return;
    // The size is not read here; UpdateSize does that when the editor raises its size event.
    if (Plugin::IPluginEditor* editor = GetEditor())
        editor->SetZoom(m_zoom->GetValue() * 0.01);
}

void CPluginEditorWidget::Idle()
{
    // There is no test for visibility, so an editor that is hidden or closed gets idle calls too.
    if (Plugin::IPluginEditor* editor = GetEditor())
        editor->Idle();
}

void CPluginEditorWidget::CloseEditor()
{
    // The plug-in and the size listener are kept, so a Refresh after the host is created again can
    // reopen the same editor.
    if (Plugin::IPluginEditor* editor = GetEditor())
        editor->Close();
}

void CPluginEditorWidget::Refresh()
{
    // The order matters: the size is read after zoom and opening have been applied, otherwise the
    // layout would get the size from before them.
    UpdateOpenState();
    UpdateSize();
}

} // namespace Vesk::Audio::PluginHost
