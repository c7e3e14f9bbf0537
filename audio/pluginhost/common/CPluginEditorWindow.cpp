#include "audio/pluginhost/common/CPluginEditorWindow.h"

#include <cstdint>

#include "framework/core/datamodel/IConstObjectInfo.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/events/INativeEvent.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CX11Backend.h"
#include "framework/gui/windows/WindowStyle.h"

namespace Vesk::Audio::PluginHost {

namespace {

// Titled, closable, miniaturizable, not resizable (zoom disabled), with its background colour.
constexpr int kEditorWindowStyle = GUI::WindowStyle::kTitled | GUI::WindowStyle::kClosable | GUI::WindowStyle::kMiniaturizable |
                                   GUI::WindowStyle::kBackgroundColor;

} // namespace

CPluginEditorWindow::CPluginEditorWindow(GUI::IWidget* owner) : m_keyEvents(*this, owner)
{
    SetCloseOnEscape(true);
}

CPluginEditorWindow::~CPluginEditorWindow()
{
    if (m_editor != nullptr) {
        m_editor->GetSizeEvents().RemoveListenerRef(m_sizeChange);
        m_editor->Close();
        m_editor = nullptr;
    }
    m_windowEvents.RemoveIdle();
    // The native window goes with the frame window: nothing of this object may hear it any more.
    if (IsCreated())
        Destroy();
}

bool CPluginEditorWindow::CreateNative(GUI::Native::CNativeWindow* parent)
{
    return CreateWithFlags(parent, kEditorWindowStyle);
}

void CPluginEditorWindow::ReleaseEditor()
{
    if (m_editor == nullptr)
        return;
    m_editor->GetSizeEvents().RemoveListenerRef(m_sizeChange);
    if (IsCreated())
        Destroy(); // the close notification closes the editor
    else
        m_editor->Close();
}

bool CPluginEditorWindow::SetEditor(Plugin::IPluginEditor* editor, const DataModel::IConstObjectInfo* info, void* nativeParent)
{
    ReleaseEditor();
    m_editor = editor;
    if (editor == nullptr)
        return false;
    const bool shown = IsShown();
    Show(false);
    editor->GetSizeEvents().AddListenerRef(m_sizeChange);
    SetTitle(kLoadingTitle);
    const bool created = CreateNative(static_cast<GUI::Native::CNativeWindow*>(nativeParent));
    m_pluginName = info != nullptr ? info->GetName() : kDefaultPluginName;
    UpdateTitle();
    Show(shown);
    return created;
}

bool CPluginEditorWindow::OpenEditor(Plugin::IPluginEditor* editor, const DataModel::IConstObjectInfo* info, GUI::IWidget* parent)
{
    ReleaseEditor();
    m_editor = nullptr;
    void* nativeParent = nullptr;
    if (parent != nullptr) {
        nativeParent = parent->GetOwnerWindow();
        if (nativeParent == nullptr)
            return false;
    }
    return SetEditor(editor, info, nativeParent);
}

void CPluginEditorWindow::SetTitlePrefix(const char* prefix)
{
    const std::string text = prefix != nullptr ? prefix : "";
    if (text == m_titlePrefix)
        return;
    m_titlePrefix = text;
    UpdateTitle();
}

void CPluginEditorWindow::SetTitleAffixes(const char* prefix, const char* suffix)
{
    const std::string newPrefix = prefix != nullptr ? prefix : "";
    const std::string newSuffix = suffix != nullptr ? suffix : "";
    if (newPrefix == m_titlePrefix && newSuffix == m_titleSuffix)
        return;
    m_titlePrefix = newPrefix;
    m_titleSuffix = newSuffix;
    UpdateTitle();
}

void CPluginEditorWindow::UpdateTitle()
{
    SetTitle((m_titlePrefix + m_pluginName + m_titleSuffix).c_str());
}

void CPluginEditorWindow::FitToEditor()
{
    if (!IsCreated() || m_editor == nullptr)
        return;
    const Plugin::ICustomPluginGUI::CSize wanted = m_editor->GetSize();
    const Core::C2DSize current = GetSize();
    if (wanted.width != current.width || wanted.height != current.height)
        SetSize({wanted.width, wanted.height});
}

void* CPluginEditorWindow::GetEditorParent() const
{
    GUI::Native::CNativeWindow* native = GetNativeWindow();
    if (native == nullptr)
        return nullptr;
    GUI::Native::CBackendWindows* windows = GUI::Native::CBackendWindows::GetCurrent();
    const bool x11 = windows != nullptr && dynamic_cast<GUI::Native::CX11Backend*>(&windows->GetBackend()) != nullptr;
    if (x11 && native->GetBackendWindow() != 0)
        return reinterpret_cast<void*>(static_cast<uintptr_t>(native->GetBackendWindow()));
    return native->GetContentView();
}

bool CPluginEditorWindow::WindowShouldClose(GUI::Native::CNativeWindow& window)
{
    if (m_mayClose && !m_mayClose())
        return false;
    return GUI::CFrameWindow::WindowShouldClose(window);
}

// Window events ----------------------------------------------------------------------------------

CPluginEditorWindow::CWindowEvents::CWindowEvents(CPluginEditorWindow& window)
    : CNativeEventsHandlerHolder(&window), GUI::CWidgetEventsTarget(m_baseTarget), m_window(window)
{
}

bool CPluginEditorWindow::CWindowEvents::OnCreate(const GUI::IWindowCreateEvent&)
{
    bool opened = false;
    if (Plugin::IPluginEditor* editor = m_window.m_editor) {
        opened = editor->Open(m_window.GetEditorParent());
        if (opened)
            m_window.FitToEditor();
    }
    RemoveIdle();
    if (m_window.m_editor != nullptr && m_window.m_editor->WantsIdle()) {
        m_idle = new Core::TCommand<CWindowEvents>(this, &CWindowEvents::OnIdle);
        m_window.GetTimerProvider().AddTimer(kIdlePeriodMs, m_idle);
    }
    return opened;
}

void CPluginEditorWindow::CWindowEvents::OnDestroy(const GUI::IEvent& event)
{
    if (m_window.m_editor != nullptr)
        m_window.m_editor->Close();
    RemoveIdle();
    GUI::CWidgetEventsTarget::OnDestroy(event);
}

void CPluginEditorWindow::CWindowEvents::RemoveIdle()
{
    if (m_idle == nullptr)
        return;
    m_window.GetTimerProvider().RemoveTimer(m_idle, true);
    m_idle = nullptr;
}

void CPluginEditorWindow::CWindowEvents::OnIdle()
{
    if (m_window.m_editor != nullptr)
        m_window.m_editor->Idle();
}

// Keys -------------------------------------------------------------------------------------------

CPluginEditorWindow::CWindowKeyEvents::CWindowKeyEvents(CPluginEditorWindow& window, GUI::IWidget* owner)
    : GUI::CNativeKeyboardTarget(&window), m_owner(owner)
{
}

bool CPluginEditorWindow::CWindowKeyEvents::AcceptsKey(const GUI::IKeyEvent&)
{
    return m_owner != nullptr;
}

void CPluginEditorWindow::CWindowKeyEvents::OnKeyDown(const GUI::IKeyEvent& event)
{
    if (m_owner == nullptr)
        GUI::CNativeKeyboardTarget::OnKeyDown(event);
    else
        Forward(event, m_keyDownDepth);
}

void CPluginEditorWindow::CWindowKeyEvents::OnKeyUp(const GUI::IKeyEvent& event)
{
    if (m_owner == nullptr)
        GUI::CNativeKeyboardTarget::OnKeyUp(event);
    else
        Forward(event, m_keyUpDepth);
}

void CPluginEditorWindow::CWindowKeyEvents::Forward(const GUI::IKeyEvent& event, int32_t& depth)
{
    if (depth > 1)
        return;
    auto* view = static_cast<GUI::Native::CNativeView*>(m_owner->GetNativeHandle());
    const GUI::Native::NativeEvent* native = event.GetNativeEvent().GetNSEvent();
    if (view == nullptr || native == nullptr)
        return;
    ++depth;
    GUI::Native::NativeEvent copy = *native;
    copy.view = view;
    (void)view->HandleEvent(copy);
    --depth;
}

} // namespace Vesk::Audio::PluginHost
