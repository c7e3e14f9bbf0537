/*
 * Runs a plug-in's editor window and mirrors its position in two parameters. OpenEditor makes the
 * window on first use, hides it while the editor is swapped, then places, titles and shows it. Two
 * listeners carry position changes in opposite directions, and each is switched off while the
 * other direction writes, so a change does not come back as an echo. DeleteWindow takes the links
 * apart before it frees the window and the generic editor.
 */
#include "audio/pluginhost/common/CPluginEditorControl.h"

#include <cmath>
#include <utility>

#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/IPluginEditor.h"
#include "audio/plugin/skingui/CHostedSkinEditor.h"
#include "audio/pluginhost/common/CPluginEditorWindow.h"
#include "framework/appengine/actions/ActionAttributes.h"

namespace Vesk::Audio::PluginHost {

namespace {

// A position parameter's value as a whole screen coordinate; 9999999 stays itself.
int32_t WholePosition(double value)
{
    // Written as a negated range test so that NaN, which fails both comparisons, also counts as no
    // position. What passes fits an int32_t; lround rounds halves away from zero, so -12.5 becomes
    // -13.
    if (!(value > -1e9 && value < 1e9))
        return static_cast<int32_t>(CPluginEditorControl::kNoPosition);
    return static_cast<int32_t>(std::lround(value));
}

} // namespace

CPluginEditorControl::CPluginEditorControl(SPluginEditorBindings bindings, Core::ICommand* userClosed)
    : m_bindings(std::move(bindings)), m_userClosed(userClosed)
{
    // Parameter changes are heard from here on, but ApplyPosition ignores them until a window
    // exists.
    ListenToPositionParams(true);
}

CPluginEditorControl::~CPluginEditorControl()
{
    DeleteWindow();
    ListenToPositionParams(false);
}

bool CPluginEditorControl::IsWindowCreated() const
{
    return m_window != nullptr && m_window->IsCreated();
}

void CPluginEditorControl::OpenEditor(Plugin::IAudioPlugin& plugin)
{
    if (m_bindings.hostWidget == nullptr)
        return;
    if (m_window == nullptr) {
        m_window = std::make_unique<CPluginEditorWindow>(m_bindings.hostWidget);
        m_window->GetCloseEvent().AddListenerRef(m_onClosed);
    }
    m_window->Show(false);
    // Swapping the editor and raising the window can change the frame. With the listener on, that
    // would be written to the parameters as a user's move, so the position is noted afresh before
    // listening resumes.
    ListenToMoves(false);
    Plugin::IPluginEditor* editor = ChooseEditor(plugin);
    if (editor != nullptr && m_bindings.zoom != nullptr)
        editor->SetZoom(m_bindings.zoom->GetValue() * 0.01);
    (void)m_window->OpenEditor(editor, &plugin.GetProductInfo(), m_bindings.hostWidget);
    Raise();
    m_knownPosition = m_window->GetPosition();
    ListenToMoves(true);
    // Comes after listening resumes because ApplyPosition puts back the listening state it found.
    // While the slot is not alive it does nothing, and the window stays hidden below.
    ApplyPosition();
    UpdateTitle(plugin);
    if (IsAlive())
        m_window->Show(true);
}

Plugin::IPluginEditor* CPluginEditorControl::ChooseEditor(Plugin::IAudioPlugin& plugin)
{
    if (Plugin::IPluginEditor* own = plugin.GetEditor())
        return own;
    if (m_bindings.genericEditorSkinPath.empty())
        return nullptr;
    // One generic editor serves successive plug-ins: it is built and given its skin file once,
    // then pointed at the current plug-in on each call.
    if (m_genericEditor == nullptr) {
        const double zoom = m_bindings.zoom != nullptr ? m_bindings.zoom->GetValue() / 100.0 : 1.0;
        m_genericEditor = Plugin::CHostedSkinEditor::Construct(&plugin, zoom);
        if (m_genericEditor == nullptr)
            return nullptr;
        m_genericEditor->SetHostedSkinFile(m_bindings.genericEditorSkinPath.c_str());
    }
    m_genericEditor->SetHostedPlugin(&plugin);
    return &m_genericEditor->GetHostedEditor();
}

void CPluginEditorControl::Raise()
{
    if (m_bindings.alwaysOnTop != nullptr && m_bindings.alwaysOnTop->GetValue() != 0.0)
        m_window->ShowOnTop();
    else
        m_window->BringToFront();
}

void CPluginEditorControl::CenterAndRaise(bool onTop)
{
    if (m_window == nullptr)
        return;
    m_window->CenterOnScreen();
    if (onTop)
        m_window->ShowOnTop();
    else
        m_window->BringToFront();
}

void CPluginEditorControl::UpdateTitle(Plugin::IAudioPlugin& plugin)
{
    std::string prefix = m_bindings.displayPrefix;
    const char* custom = m_bindings.customName != nullptr ? m_bindings.customName->GetValue() : nullptr;
    // With a display prefix "FX: ", a custom name "Lead" and a format "VST3", the affixes are "FX:
    // Lead / " and " (VST3)". An empty custom name adds no separator.
    if (custom != nullptr && custom[0] != '\0')
        prefix.append(custom).append(" / ");
    const char* format = plugin.GetFormatName();
    const std::string suffix = std::string(" (") + (format != nullptr ? format : "") + ")";
    m_window->SetTitleAffixes(prefix.c_str(), suffix.c_str());
}

bool CPluginEditorControl::IsAlive() const
{
    return m_bindings.alive == nullptr || m_bindings.alive->GetValue() != 0.0;
}

void CPluginEditorControl::DestroyNativeWindow()
{
    // The window object and its listeners are kept, so HasWindow still answers true and the next
    // OpenEditor reuses them.
    if (m_window != nullptr)
        m_window->Destroy();
}

void CPluginEditorControl::DeleteWindow()
{
    if (m_window != nullptr) {
        // Must run while the window still exists: ListenToMoves does nothing without one, and a
        // flag left true would keep the next window from being listened to.
        ListenToMoves(false);
        m_window->GetCloseEvent().RemoveListenerRef(m_onClosed);
        (void)m_window->SetEditor(nullptr, nullptr, nullptr);
        m_window.reset();
    }
    m_genericEditor.reset();
}

void CPluginEditorControl::DetachEditor()
{
    if (m_window != nullptr) {
        // Moves stay unheard until the next OpenEditor. The window and the generic editor are kept
        // for reuse, but both let go of what they showed.
        ListenToMoves(false);
        (void)m_window->SetEditor(nullptr, nullptr, nullptr);
    }
    if (m_genericEditor != nullptr)
        m_genericEditor->SetHostedPlugin(nullptr);
}

void CPluginEditorControl::SetTitlePrefix(const char* prefix)
{
    if (m_window != nullptr)
        m_window->SetTitlePrefix(prefix);
}

void CPluginEditorControl::ApplyPosition()
{
    if (m_window == nullptr || !IsAlive())
        return;
    const Core::C2DPoint current = m_window->GetPosition();
    // Starting from the current position keeps a coordinate that has no parameter: at (100, 50)
    // with editorX alone at 300, the target is (300, 50).
    Core::C2DPoint wanted = current;
    if (m_bindings.editorX != nullptr)
        wanted.x = WholePosition(m_bindings.editorX->GetValue());
    if (m_bindings.editorY != nullptr)
        wanted.y = WholePosition(m_bindings.editorY->GetValue());
    if (!wanted.Differs(current))
        return;
    // The earlier state is restored rather than listening simply turned on, because after
    // DetachEditor it is off and a parameter change must not revive it.
    const bool listening = m_listeningToMoves;
    ListenToMoves(false);
    const auto none = static_cast<int32_t>(kNoPosition);
    // One missing coordinate centres both axes: x = 9999999 with y = 200 ignores the 200. The
    // parameters keep their values, and the real position is read back as the known one.
    if (wanted.x == none || wanted.y == none)
        m_window->CenterOnScreen();
    else
        (void)m_window->SetPosition(wanted);
    m_knownPosition = m_window->GetPosition();
    ListenToMoves(listening);
}

void CPluginEditorControl::OnWindowFrameChanged()
{
    // Resizes change the frame too; only a new position is a move.
    const Core::C2DPoint position = m_window->GetPosition();
    if (!position.Differs(m_knownPosition))
        return;
    m_knownPosition = position;
    // The writes must not move the window back.
    ListenToPositionParams(false);
    // For a move from (10, 20) to (30, 40), the parameters read (30, 20) between these two writes.
    // An ApplyPosition triggered then would pull the window to that mixed position.
    if (m_bindings.editorX != nullptr)
        AppEngine::ActionAttributes::SetInOneEdit(*m_bindings.editorX, position.x);
    if (m_bindings.editorY != nullptr)
        AppEngine::ActionAttributes::SetInOneEdit(*m_bindings.editorY, position.y);
    ListenToPositionParams(true);
}

void CPluginEditorControl::OnWindowClosed()
{
    if (m_userClosed != nullptr)
        m_userClosed->Execute();
}

void CPluginEditorControl::ListenToMoves(bool listen)
{
    if (m_window == nullptr || listen == m_listeningToMoves)
        return;
    if (listen)
        m_window->GetFrameChangedEvent().AddListenerRef(m_onFrameChanged);
    else
        m_window->GetFrameChangedEvent().RemoveListenerRef(m_onFrameChanged);
    m_listeningToMoves = listen;
}

void CPluginEditorControl::ListenToPositionParams(bool listen)
{
    if (listen == m_listeningToParams)
        return;
    // One flag covers both parameters, so the shared command is never added twice to either. A
    // change to both runs ApplyPosition once for each.
    for (DataModel::ICaptureParam* position : {m_bindings.editorX, m_bindings.editorY}) {
        if (position == nullptr)
            continue;
        if (listen)
            position->GetValueChangedEventProvider().AddListenerRef(m_onPositionParam);
        else
            position->GetValueChangedEventProvider().RemoveListenerRef(m_onPositionParam);
    }
    m_listeningToParams = listen;
}

} // namespace Vesk::Audio::PluginHost
