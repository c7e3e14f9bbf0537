#include "audio/plugin/CPluginEditor.h"

namespace Vesk::Audio::Plugin {

bool CPluginEditor::Open(void* parentView)
{
    const bool opened = m_gui.Open(parentView);
    m_gui.Show(true);
    return opened;
}

} // namespace Vesk::Audio::Plugin
