#pragma once
// Makes the plug-in editor widgets of the skin element "PLUGIN_EDITOR_WIDGET" from the element's
// attributes. The product registers the one instance with its skinned editor (not owned there).
// Main thread.
#include "framework/appengine/ui/ICustomWidgetFactory.h"

namespace Vesk::Audio::PluginHost {

class CPluginEditorWidgetFactory : public AppEngine::ICustomWidgetFactory {
public:
    static constexpr const char* kElementName = "PLUGIN_EDITOR_WIDGET";

    // The single instance, made on first use.
    [[nodiscard]] static CPluginEditorWidgetFactory& Instance();

    Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override;
    // "keep_open" and "use_generic_editor" hold only for exactly "true".
    [[nodiscard]] AppEngine::ICustomWidget* CreateWidget(const Containers::IConstNamedAttributes& attributes) const override;

private:
    Core::IMessageLog* m_log = nullptr;
};

} // namespace Vesk::Audio::PluginHost
