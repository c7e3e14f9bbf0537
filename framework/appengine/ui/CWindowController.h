#pragma once
// Ties a skin's extra window to the skin: creates the native window lazily (the first time it is
// shown after the enclosing open list has run), then the content and nested windows of its own
// open list; remembers its position (moves while shown update it; an unset coordinate centres
// the window first); keeps its modal state on "shown and modal"; and reports its visibility and
// position changes. Owned by the skin model, which disconnects it when the skin unloads.
// Main thread.
#include "framework/appengine/ui/CWidgetOpenList.h"
#include "framework/core/core/IDisconnect.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"

namespace Vesk::GUI {
class CWindowBase;
}

namespace Vesk::AppEngine {

class CWindowController : public Core::IDisconnect {
public:
    // A coordinate not set.
    static constexpr double kUnset = 9007199254740992.0;

    explicit CWindowController(GUI::CWindowBase* window);
    ~CWindowController() override;
    CWindowController(const CWindowController&) = delete;
    CWindowController& operator=(const CWindowController&) = delete;

    void Disconnect() override;

    // The command the enclosing open list runs: true when the native window exists (or there is
    // no window).
    bool Open();
    void Show(bool visible);
    void SetModal(bool modal);
    [[nodiscard]] bool IsModal() const { return m_modal; }
    void SetHPosition(double x);
    void SetVPosition(double y);
    [[nodiscard]] double GetHPosition() const { return m_h; }
    [[nodiscard]] double GetVPosition() const { return m_v; }
    [[nodiscard]] bool IsWindowShown() const;
    // Positions the shown, created window of an opened controller; false when it cannot.
    bool ApplyPosition();
    void SetResetPositionOnClose(bool reset) { m_resetPositionOnClose = reset; }

    [[nodiscard]] CWidgetOpenList& GetOpenList() { return m_openList; }
    [[nodiscard]] Core::CEventProvider& GetHPositionChangedEvent() { return m_hChanged; }
    [[nodiscard]] Core::CEventProvider& GetVPositionChangedEvent() { return m_vChanged; }
    [[nodiscard]] Core::CEventProvider& GetVisibilityChangedEvent() { return m_visibilityChanged; }

private:
    [[nodiscard]] bool IsCreated() const;
    void PlaceWindow();
    void ForgetPosition();
    void OnDestroyed();
    void OnShownChanged();
    void OnMoved();

    CWidgetOpenList m_openList{false};
    bool m_resetPositionOnClose = false;
    Core::CEventProvider m_hChanged;
    Core::CEventProvider m_vChanged;
    Core::CEventProvider m_visibilityChanged;
    bool m_modal = false;
    GUI::CWindowBase* m_window;
    Core::TCommand<CWindowController> m_destroyedCommand{this, &CWindowController::OnDestroyed};
    Core::TCommand<CWindowController> m_shownCommand{this, &CWindowController::OnShownChanged};
    Core::TCommand<CWindowController> m_movedCommand{this, &CWindowController::OnMoved};
    bool m_opened = false;
    double m_h = kUnset;
    double m_v = kUnset;
    bool m_tracking = false;
    bool m_reportVisibility = true;
};

} // namespace Vesk::AppEngine
