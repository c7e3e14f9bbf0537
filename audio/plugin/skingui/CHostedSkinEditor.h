#pragma once
// The hosted skin editor: an editor controller built over one hosted plug-in alone, and the
// editor face over it. Main thread.
#include <memory>

#include "audio/plugin/CGUIConnections.h"
#include "audio/plugin/CPluginEditor.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "audio/plugin/skingui/IHostedSkinEditor.h"

namespace Vesk::Audio::Plugin {

class CHostedSkinEditor : public IHostedSkinEditor {
public:
    // The controller with its hosted flag set, the host's zoom always applied, at the zoom, with
    // the plug-in connected (null: none yet). Null when it cannot be built.
    [[nodiscard]] static std::unique_ptr<IHostedSkinEditor> Construct(IAudioPlugin* plugin, double zoom);

    CHostedSkinEditor();
    ~CHostedSkinEditor() override;
    CHostedSkinEditor(const CHostedSkinEditor&) = delete;
    CHostedSkinEditor& operator=(const CHostedSkinEditor&) = delete;

    void SetHostedPlugin(IAudioPlugin* plugin) override;
    void SetHostedSkinFile(const char* path) override { m_gui.SetSkinFile(path); }
    [[nodiscard]] IPluginEditor& GetHostedEditor() override { return m_editor; }
    void SetHostedFlag(bool hosted) override { m_gui.SetHostedFlag(hosted); }

    [[nodiscard]] CAudioPluginSkinGUI& GetController() { return m_gui; }
    [[nodiscard]] IAudioPlugin* GetHostedPlugin() const { return m_plugin; }
    // How many times a plug-in was connected or disconnected.
    [[nodiscard]] int GetConnectionChanges() const { return m_connectionChanges; }

private:
    CAudioPluginSkinGUI m_gui;
    CPluginEditor m_editor{m_gui};
    IAudioPlugin* m_plugin = nullptr;
    CGUIConnections m_connections;
    int m_connectionChanges = 0;
};

} // namespace Vesk::Audio::Plugin
