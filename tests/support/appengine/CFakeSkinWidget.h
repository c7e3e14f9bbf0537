/*
 * Stands in for a skin widget: the setters store what they receive in public fields for a test to
 * read directly, and the getters hand out the skin data, the root light widget and the optional
 * native adapter built around that root. It owns the background graphics it is given, and the
 * right-click action when the caller says so, and frees both on destruction. SetLoaded is the
 * test's own switch, driving the loaded state and its event.
 */
#pragma once
// A skin widget for skin UI factory tests: a native light-widget adapter hosting a root light
// widget of a given size, its own skin data, and every setting the SKIN element hands it recorded.
#include "framework/appengine/ui/CGUISkinData.h"
#include "framework/appengine/ui/ISkinWidget.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/datamodel/objects/IAction.h"
#include "framework/graphics/I2DGraphics.h"
#include "framework/gui/light/CLightWidgetAdapter.h"
#include "tests/support/gui/CTestLightWidget.h"
#include <memory>
#include <string>

namespace Vesk::TestSupport {

class CFakeSkinWidget : public AppEngine::ISkinWidget {
public:
    // withNative false: only the root light widget (a sub-skin's face).
    explicit CFakeSkinWidget(Core::C2DSize size = {300, 200}, bool withNative = true, Core::IMessageLog* log = nullptr)
        : m_skinData(nullptr, nullptr, nullptr, nullptr, log), m_root(size)
    {
        // Without the adapter GetWidget answers null, while GetLightWidget still answers the root.
        if (withNative)
            m_adapter = std::make_unique<GUI::CLightWidgetAdapter>(&m_root, 0);
    }
    ~CFakeSkinWidget() override
    {
        // Cleared here while the root is still alive. Left to the members' own destruction, which
        // runs in reverse order of declaration, the root would be gone before the skin data.
        m_skinData.Clear();
        m_root.RemoveAllChildren();
        delete m_background;
        // A connected action is never deleted here, since ConnectRightClickAction takes no
        // ownership.
        if (m_ownedRightClick)
            delete m_rightClick;
    }

    GUI::IWidget* GetWidget() override { return m_adapter.get(); }
    GUI::ILightWidget* GetLightWidget() override { return &m_root; }
    void SetAuthor(const char* author) override { m_author = author != nullptr ? author : ""; }
    void SetComment(const char* comment) override { m_comment = comment != nullptr ? comment : ""; }
    void SetName(const char* name) override { m_name = name != nullptr ? name : ""; }
    void SetLanguageVersion(const char* version) override { m_languageVersion = version != nullptr ? version : ""; }
    void SetEngineVersion(const char* version) override { m_engineVersion = version != nullptr ? version : ""; }
    void SetShowInfo(bool show) override { m_showInfo = show; }
    void SetShowWarnings(bool show) override { m_showWarnings = show; }
    void SetShowMessages(bool show) override { m_showMessages = show; }
    void SetLogFilePath(const char* path) override { m_logFilePath = path != nullptr ? path : ""; }
    void OnSettingsApplied() override {}
    AppEngine::ISkinUI& GetSkinUI() override { return m_skinData; }
    const AppEngine::ISkinUI& GetSkinUI() const override { return m_skinData; }
    void SetRefreshPriority(int priority) override { m_refreshPriority = priority; }
    bool IsLoaded() const override { return m_loaded; }
    Core::IEventProvider& GetLoadedChangedEventProvider() override { return m_loadedChanged; }
    void SetBackgroundGraphics(Graphics::I2DGraphics* graphics) override
    {
        delete m_background;
        m_background = graphics;
    }
    void SetOpacity(double opacity) override
    {
        m_opacity = opacity;
        ++m_opacityCalls;
    }
    double GetOpacity() override { return m_opacity; }
    void SetRightClickAction(Core::ICommand* action, bool owned) override
    {
        // Passing the current action again must not free it: with A owned, setting A with owned
        // false keeps A and just drops the ownership, while setting B deletes A first.
        if (m_ownedRightClick && m_rightClick != action)
            delete m_rightClick;
        m_rightClick = action;
        m_ownedRightClick = owned;
        // A new action starts unconnected, so ConnectRightClickAction has to come after this call
        // to be seen in m_connectedAction.
        m_connectedAction = nullptr;
    }
    void ConnectRightClickAction(DataModel::Objects::IConstAction* action) override { m_connectedAction = action; }
    Core::ICommand* GetRightClickAction() override { return m_rightClick; }

    void SetLoaded(bool loaded)
    {
        // Stored before the event, so that a listener asking IsLoaded sees the new state. The
        // event fires even when the state is unchanged.
        m_loaded = loaded;
        m_loadedChanged.Notify();
    }

    AppEngine::CGUISkinData m_skinData;
    CTestLightWidget m_root;
    // Declared after m_root, and so destroyed before it, because the adapter was built on the
    // root's address.
    std::unique_ptr<GUI::CLightWidgetAdapter> m_adapter;
    // The dash means the setter was never called; a call with null leaves an empty string instead,
    // so a test can tell the two apart.
    std::string m_author = "-", m_comment = "-", m_name = "-", m_languageVersion = "-", m_engineVersion = "-";
    std::string m_logFilePath = "-";
    bool m_showInfo = false, m_showWarnings = true, m_showMessages = true;
    int m_refreshPriority = -1;
    bool m_loaded = false;
    Core::CEventProvider m_loadedChanged;
    Graphics::I2DGraphics* m_background = nullptr;
    double m_opacity = 1.0;
    int m_opacityCalls = 0;
    Core::ICommand* m_rightClick = nullptr;
    bool m_ownedRightClick = false;
    DataModel::Objects::IConstAction* m_connectedAction = nullptr;
};

} // namespace Vesk::TestSupport
