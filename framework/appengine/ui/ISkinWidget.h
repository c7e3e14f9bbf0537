#pragma once
// The face of a widget that hosts a skin: the SKIN root element hands the skin's settings to it
// during a load, and the skin's builders reach the skin data through it. The native skin widget
// and the sub-skin light widget implement it. Main thread (every operation).
#include "framework/core/events/ICommand.h"
#include "framework/core/events/IEventProvider.h"

namespace Vesk::Graphics {
class I2DGraphics;
}
namespace Vesk::GUI {
class ILightWidget;
class IWidget;
} // namespace Vesk::GUI
namespace Vesk::DataModel::Objects {
class IConstAction;
}

namespace Vesk::AppEngine {

class ISkinUI;

class ISkinWidget {
public:
    // The native widget that shows the skin (for a sub-skin, its host's), or null.
    [[nodiscard]] virtual GUI::IWidget* GetWidget() = 0;
    // The root light widget of the skin.
    [[nodiscard]] virtual GUI::ILightWidget* GetLightWidget() = 0;
    // Texts are copied; null counts as empty.
    virtual void SetAuthor(const char* author) = 0;
    virtual void SetComment(const char* comment) = 0;
    virtual void SetName(const char* name) = 0;
    virtual void SetLanguageVersion(const char* version) = 0;
    // The SKIN root passes "2.7.4".
    virtual void SetEngineVersion(const char* version) = 0;
    virtual void SetShowInfo(bool show) = 0;
    virtual void SetShowWarnings(bool show) = 0;
    virtual void SetShowMessages(bool show) = 0;
    // Empty: no report file.
    virtual void SetLogFilePath(const char* path) = 0;
    // The SKIN root has handed over the settings it declares: what the load's report will show is
    // known from here on.
    virtual void OnSettingsApplied() = 0;
    [[nodiscard]] virtual ISkinUI& GetSkinUI() = 0;
    [[nodiscard]] virtual const ISkinUI& GetSkinUI() const = 0;
    // 0 (timers on the GUI run loop), 1 "normal" or 2 "high" (timers on a thread of their own).
    virtual void SetRefreshPriority(int priority) = 0;
    [[nodiscard]] virtual bool IsLoaded() const = 0;
    [[nodiscard]] virtual Core::IEventProvider& GetLoadedChangedEventProvider() = 0;
    // Owned; null for none. The graphics is sized to the widget.
    virtual void SetBackgroundGraphics(Graphics::I2DGraphics* graphics) = 0;
    // 0..1; a fully transparent skin keeps its window at alpha 35/255.
    virtual void SetOpacity(double opacity) = 0;
    [[nodiscard]] virtual double GetOpacity() = 0;
    // Replaces the right-click action; the previous one is destroyed when it was owned and differs.
    virtual void SetRightClickAction(Core::ICommand* action, bool owned) = 0;
    // The action, not owned; null removes it.
    virtual void ConnectRightClickAction(DataModel::Objects::IConstAction* action) = 0;
    // The right-click action, else the owner's fallback command, else null.
    [[nodiscard]] virtual Core::ICommand* GetRightClickAction() = 0;
    virtual ~ISkinWidget() = default;
};

} // namespace Vesk::AppEngine
