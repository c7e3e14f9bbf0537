/*
 * Connects an editor controller to one hosted plug-in at a time. The plug-in's product info, with
 * its processor's process info and parameters when it has a processor, goes into a connection
 * record whose address the controller is given; a null plug-in disconnects it.
 */
#include "audio/plugin/skingui/CHostedSkinEditor.h"

#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/IAudioProcessor.h"

namespace Vesk::Audio::Plugin {

std::unique_ptr<IHostedSkinEditor> CHostedSkinEditor::Construct(IAudioPlugin* plugin, double zoom)
{
    auto editor = std::make_unique<CHostedSkinEditor>();
    CAudioPluginSkinGUI& gui = editor->GetController();
    gui.SetHostedFlag(true);
    (void)gui.SetZoom(zoom);
    gui.SetHostZoomForced(true);
    editor->SetHostedPlugin(plugin);
    return editor;
}

CHostedSkinEditor::CHostedSkinEditor() = default;

CHostedSkinEditor::~CHostedSkinEditor()
{
    m_gui.SetConnections(nullptr);
}

void CHostedSkinEditor::SetHostedPlugin(IAudioPlugin* plugin)
{
    // The same plug-in again, or null while none is connected, does nothing and is not counted as
    // a change.
    if (plugin == m_plugin)
        return;
    m_plugin = plugin;
    ++m_connectionChanges;
    if (plugin == nullptr) {
        m_gui.SetConnections(nullptr);
        return;
    }
    // Starts from an empty record, so nothing of the previous plug-in stays when the new one has
    // no processor.
    m_connections = CGUIConnections();
    m_connections.productInfo = &plugin->GetProductInfo();
    if (IAudioProcessor* processor = plugin->GetProcessor(); processor != nullptr) {
        m_connections.processInfo = &processor->GetProcessInfo();
        m_connections.params = processor->GetParams();
    }
    m_gui.SetConnections(&m_connections);
}

} // namespace Vesk::Audio::Plugin
