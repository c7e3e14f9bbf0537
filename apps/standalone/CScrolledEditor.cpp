/*
 * Stands in for the editor it wraps, placing it in a document view inside a scroll pane. Open
 * builds from the outside in: pane, document, then the editor; Close undoes this from the editor
 * outwards. Between them, window size events resize the pane, and editor size events resize the
 * document and fetch the background colour again.
 */
#include "apps/standalone/CScrolledEditor.h"

#include <cstdint>
#include <utility>

#include "framework/core/events/IEventProvider.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/CNativeWindowDispatcher.h"
#include "framework/gui/windows/CFrameWindow.h"

namespace VeskExt::StandAlonePlugin {

using namespace Vesk;

bool CScrolledEditor::CDocument::CreateInWidget(GUI::IWidget* parent)
{
    if (!CreatePlainView(parent))
        return false;
    static_cast<GUI::Native::CNativeView*>(GetNativeHandle())->SetFlipped(true);
    return true;
}

CScrolledEditor::CScrolledEditor(GUI::CFrameWindow& window, Audio::Plugin::IPluginEditor& editor, BackgroundSource background)
    : m_window(window), m_editor(editor), m_background(std::move(background))
{
    m_window.GetSizeChangedEvent().AddListenerRef(m_windowSize);
    m_editor.GetSizeEvents().AddListenerRef(m_editorSize);
}

CScrolledEditor::~CScrolledEditor()
{
    // Unhooked before Close, so that no size event runs a handler during the teardown.
    m_editor.GetSizeEvents().RemoveListenerRef(m_editorSize);
    m_window.GetSizeChangedEvent().RemoveListenerRef(m_windowSize);
    Close();
}

bool CScrolledEditor::Open(void* parentView)
{
    Close();
    GUI::Native::CNativeView* parent = GUI::Native::CBackendWindows::ParentViewFor(parentView);
    if (parent == nullptr)
        return false;
    m_pane.SetPosition({0, 0});
    m_pane.SetSize(m_window.GetSize());
    // The editor is not open yet, so this only sizes the document; the colour is asked for once
    // the editor has opened.
    FollowEditor();
    if (!m_pane.CreateInView(parent) || !m_document.CreateInWidget(&m_pane))
        return false;
    m_pane.SetContent(&m_document, false);
    m_pane.SetHasHorizontalScroller(true);
    m_pane.SetHasVerticalScroller(true);
    // A refusal leaves m_open false, so the Close below removes the views without closing an
    // editor that never opened.
    m_open = m_editor.Open(m_document.GetNativeHandle());
    if (!m_open) {
        Close();
        return false;
    }
    TakeBackground();
    m_pane.Show(true);
    m_document.Show(true);
    return true;
}

void CScrolledEditor::Close()
{
    // The editor goes first because it was opened on the document's native handle, which must
    // still exist while it closes.
    if (m_open)
        m_editor.Close();
    m_open = false;
    m_pane.SetContent(nullptr, false);
    m_document.Destroy();
    m_pane.Destroy();
}

void CScrolledEditor::FollowWindow()
{
    if (m_pane.IsCreated())
        m_pane.SetSize(m_window.GetSize());
}

void CScrolledEditor::FollowEditor()
{
    const Audio::Plugin::ICustomPluginGUI::CSize size = m_editor.GetSize();
    // An empty size, such as 0 by 300, leaves the document at its previous size.
    if (size.width > 0 && size.height > 0)
        m_document.SetSize({size.width, size.height});
    if (m_open)
        TakeBackground();
}

void CScrolledEditor::TakeBackground()
{
    Core::CColor color;
    if (m_background && m_background(color))
        m_pane.SetBackgroundColor(color);
}

} // namespace VeskExt::StandAlonePlugin
