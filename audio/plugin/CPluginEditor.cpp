#include "audio/plugin/CPluginEditor.h"

// Defined by the stubs of a plug-in module that loads the editor's drawing and windowing libraries
// at their first call (lumbra_defer_plugin_module_libraries): loads them, or says they cannot be.
// Elsewhere (the program, the tests) they come with the code, and the reference stays null.
extern "C" __attribute__((weak, visibility("hidden"))) bool lumbra_deferred_editor_load();

namespace Vesk::Audio::Plugin {

namespace {

// Whether the editor can draw: a module that cannot load its editor's libraries opens no editor,
// which its host reports, instead of ending at the first drawing call.
bool CanDraw()
{
    return lumbra_deferred_editor_load == nullptr || lumbra_deferred_editor_load();
}

} // namespace

ICustomPluginGUI::CSize CPluginEditor::GetSize() const
{
    if (!CanDraw())
        return {};
    return m_gui.GetSize();
}

bool CPluginEditor::Open(void* parentView)
{
    if (!CanDraw())
        return false;
    // Told before the interface opens: what it shows is kept up to date from its first frame.
    TellOpen(true);
    const bool opened = m_gui.Open(parentView);
    m_gui.Show(true);
    if (!opened)
        TellOpen(false);
    return opened;
}

void CPluginEditor::Close()
{
    m_gui.Close();
    TellOpen(false);
}

void CPluginEditor::TellOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    if (m_openChanged)
        m_openChanged(open);
}

} // namespace Vesk::Audio::Plugin
