#pragma once
// A skin element ("PLUGIN_EDITOR_WIDGET") that shows the editor of the plug-in a slot holds inside
// the skin itself: it follows the slot (closing the old plug-in's editor and opening the new one),
// opens and closes the editor with an optional show parameter (open while above 0.5, or kept open
// with "keep_open"), takes the editor's size so that the skin's layout makes room for it (0 by 0
// while hidden), applies the skin's zoom and gives the editor idle time every 50 ms. A plug-in
// without editor, or a skin that asks for it, gets the generic editor of a skin file. Takes no
// locks: every call comes on the skin's GUI thread.
#include <memory>
#include <string>

#include "framework/appengine/ui/ICustomNative2DRenderer.h"
#include "framework/appengine/ui/ICustomWidget.h"
#include "framework/core/core/IRefCountItem.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"

namespace Vesk::Audio::Plugin {
class IAudioPlugin;
class IHostedSkinEditor;
class IPluginEditor;
} // namespace Vesk::Audio::Plugin
namespace Vesk::GUI {
class IWidget;
}
namespace Vesk::System {
class ITimerProvider;
}

namespace Vesk::Audio::PluginHost {

class CPluginEditorWidget : public AppEngine::ICustomWidget, public AppEngine::ICustomNative2DRenderer {
public:
    static constexpr int kIdlePeriodMs = 50;
    static constexpr const char* kZoomParamId = "gui.actual_zoom";

    // What the element's attributes say (absent texts empty, absent flags false).
    struct SConfig {
        std::string pluginPropertyId;
        std::string showParamId;
        std::string genericEditorSkinPath;
        bool useGenericEditor = false;
        bool keepOpen = false;
    };

    explicit CPluginEditorWidget(SConfig config);
    // The host disconnects the widget first.
    ~CPluginEditorWidget() override;
    CPluginEditorWidget(const CPluginEditorWidget&) = delete;
    CPluginEditorWidget& operator=(const CPluginEditorWidget&) = delete;

    // ICustomWidget. Connect logs an unknown or wrong-typed plug-in property (when a log is set)
    // and answers whether the property was found.
    Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override;
    bool Connect(AppEngine::IAppGuiConnect& connect) override;
    void Disconnect() override;
    [[nodiscard]] AppEngine::ICustomNative2DRenderer* GetNativeRenderer() override { return this; }
    [[nodiscard]] AppEngine::ICustomWidgetKeyboardHandler* GetKeyboardHandler() override { return nullptr; }
    [[nodiscard]] AppEngine::ICustomWidgetMouseHandler* GetMouseHandler() override { return nullptr; }

    // ICustomNative2DRenderer: the editor's size while it is shown, else 0 by 0. The editor draws
    // itself in its own native view.
    [[nodiscard]] int GetWidth() override { return static_cast<int>(m_width); }
    [[nodiscard]] int GetHeight() override { return static_cast<int>(m_height); }
    void SetWidth(int width) override { m_width = width; }
    void SetHeight(int height) override { m_height = height; }
    void Draw(void* /*context*/, double /*horizontalScale*/, double /*verticalScale*/) override {}
    [[nodiscard]] bool IsTransparent() override { return false; }
    [[nodiscard]] bool HitTest(int /*x*/, int /*y*/) override { return true; }

    [[nodiscard]] const SConfig& GetConfig() const { return m_config; }
    // The editor shown for the slot's plug-in now (choice below), or null.
    [[nodiscard]] Plugin::IPluginEditor* GetEditor();

private:
    [[nodiscard]] Plugin::IAudioPlugin* GetPlugin() const;
    [[nodiscard]] Core::IRefCountItem<Plugin::IAudioPlugin*>* ReadHolder() const;
    [[nodiscard]] bool IsHiddenByParam() const;
    void OnPluginChanged();
    void ClosePlugin();
    void UpdateOpenState();
    void UpdateSize();
    void ApplyZoom();
    void Idle();
    void CloseEditor();
    // The editor opened or closed as the host and the show parameter say, and the size reported.
    void Refresh();
    void RemoveSizeListener();
    void ObserveHost(bool observe);

    SConfig m_config;
    Core::TCommand<CPluginEditorWidget> m_pluginChanged{this, &CPluginEditorWidget::OnPluginChanged};
    Core::TCommand<CPluginEditorWidget> m_showChanged{this, &CPluginEditorWidget::Refresh};
    Core::TCommand<CPluginEditorWidget> m_zoomChanged{this, &CPluginEditorWidget::ApplyZoom};
    Core::TCommand<CPluginEditorWidget> m_idle{this, &CPluginEditorWidget::Idle};
    Core::TCommand<CPluginEditorWidget> m_hostChanged{this, &CPluginEditorWidget::Refresh};
    Core::TCommand<CPluginEditorWidget> m_hostDestroyed{this, &CPluginEditorWidget::CloseEditor};
    Core::TCommand<CPluginEditorWidget> m_sizeChanged{this, &CPluginEditorWidget::UpdateSize};
    // The editor the size listener is on (null: none).
    Plugin::IPluginEditor* m_sizeListened = nullptr;
    System::ITimerProvider* m_timers = nullptr;
    Core::IMessageLog* m_log = nullptr;
    AppEngine::IAppGuiNotifier* m_notifier = nullptr;
    double m_width = 0.0;
    double m_height = 0.0;
    DataModel::IConstCaptureCustomProperty* m_property = nullptr;
    DataModel::IConstCaptureParam* m_show = nullptr;
    DataModel::IConstCaptureParam* m_zoom = nullptr;
    GUI::IWidget* m_host = nullptr;
    Core::IRefCountItem<Plugin::IAudioPlugin*>* m_holder = nullptr;
    std::unique_ptr<Plugin::IHostedSkinEditor> m_genericEditor;
};

} // namespace Vesk::Audio::PluginHost
