/*
 * Moves one editor between a placeholder and a window embedded in the host's. GetSize may open it
 * in the placeholder; Open then embeds the window and opens the editor again in its content view.
 * Size events resize the window only once m_open is set, and Close undoes either state.
 */
#include "audio/plugin/CHostWindowEditor.h"

#include "framework/core/events/IEventProvider.h"
#include "framework/gui/native/CEmbeddingConnection.h"
#include "framework/gui/native/CNativeLoop.h"

namespace Vesk::Audio::Plugin {

CHostWindowEditor::CHostWindowEditor(IPluginEditor& editor) : m_editor(editor)
{
    m_editor.GetSizeEvents().AddListenerRef(m_sizeCommand);
}

CHostWindowEditor::~CHostWindowEditor()
{
    // The listener goes first, so no size event reaches this object while it closes.
    m_editor.GetSizeEvents().RemoveListenerRef(m_sizeCommand);
    Close();
}

ICustomPluginGUI::CSize CHostWindowEditor::GetSize()
{
    if (!m_open && !m_inPlaceholder) {
        // The editor's timers and posted work belong to the loop of the host's GUI thread.
        GUI::Native::CNativeLoop::Main().BindToCurrentThread();
        m_inPlaceholder = m_editor.Open(m_window.GetContentView());
    }
    return m_editor.GetSize();
}

bool CHostWindowEditor::Open(uintptr_t hostWindow)
{
    // Asking for the size also opens a closed editor in the placeholder, so the window is embedded
    // at the editor's real size.
    const ICustomPluginGUI::CSize size = GetSize();
    if (!m_window.Embed(static_cast<GUI::Native::NativeWindowId>(hostWindow), size.width, size.height)) {
        Close();
        return false;
    }
    m_inPlaceholder = false;
    m_open = m_editor.Open(m_window.GetContentView());
    if (!m_open) {
        Close();
        return false;
    }
    // Size events during a first opening were ignored because m_open was still false, so the size
    // is taken over here.
    OnSizeChanged();
    return true;
}

void CHostWindowEditor::Close()
{
    // The editor closes before the window that holds its view is unembedded.
    if (m_open || m_inPlaceholder)
        m_editor.Close();
    m_open = false;
    m_inPlaceholder = false;
    m_window.Unembed();
}

void CHostWindowEditor::OnSizeChanged()
{
    if (!m_open)
        return;
    const ICustomPluginGUI::CSize size = m_editor.GetSize();
    // An editor without a size leaves the window as it is.
    if (size.width > 0 && size.height > 0)
        m_window.SetSize(size.width, size.height);
}

void CHostWindowEditor::Serve()
{
    GUI::Native::CEmbeddingConnection::Serve();
}

int CHostWindowEditor::GetConnectionDescriptor()
{
    return GUI::Native::CEmbeddingConnection::GetOpenDescriptor();
}

} // namespace Vesk::Audio::Plugin
