#include "audio/pluginhost/common/CPluginEditorWidgetFactory.h"

#include <cstring>
#include <utility>

#include "audio/pluginhost/common/CPluginEditorWidget.h"

namespace Vesk::Audio::PluginHost {

namespace {

std::string Text(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    const char* value = attributes.GetValue(name);
    return value != nullptr ? value : "";
}

bool Flag(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    const char* value = attributes.GetValue(name);
    return value != nullptr && std::strcmp(value, "true") == 0;
}

} // namespace

CPluginEditorWidgetFactory& CPluginEditorWidgetFactory::Instance()
{
    static CPluginEditorWidgetFactory factory;
    return factory;
}

Core::IMessageLog* CPluginEditorWidgetFactory::SetMessageLog(Core::IMessageLog* log)
{
    return std::exchange(m_log, log);
}

AppEngine::ICustomWidget* CPluginEditorWidgetFactory::CreateWidget(const Containers::IConstNamedAttributes& attributes) const
{
    CPluginEditorWidget::SConfig config;
    config.pluginPropertyId = Text(attributes, "plugin_property_id");
    config.showParamId = Text(attributes, "show_plugin_param_id");
    config.keepOpen = Flag(attributes, "keep_open");
    config.genericEditorSkinPath = Text(attributes, "generic_editor_skin_path");
    config.useGenericEditor = Flag(attributes, "use_generic_editor");
    return new CPluginEditorWidget(std::move(config));
}

} // namespace Vesk::Audio::PluginHost
