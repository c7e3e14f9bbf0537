#pragma once
// The mouse handler of a skin's root light widget: a right click runs the skin's right-click
// action, or the owner's fallback command when the skin has none; a left click with the control
// key held counts as a right click. Every other event does nothing. Main thread.
#include "framework/core/events/ICommand.h"
#include "framework/gui/input/CMouseTarget.h"

namespace Vesk::AppEngine {

class CSkinWidgetMouseTarget : public GUI::CMouseTarget {
public:
    // The event modifier index of the control key.
    static constexpr int kControlModifier = 3;

    CSkinWidgetMouseTarget() = default;
    // Destroys both commands when owned.
    ~CSkinWidgetMouseTarget() override;
    CSkinWidgetMouseTarget(const CSkinWidgetMouseTarget&) = delete;
    CSkinWidgetMouseTarget& operator=(const CSkinWidgetMouseTarget&) = delete;

    void OnLeftClick(const GUI::IMouseEvent& event) override;
    void OnRightClick(const GUI::IMouseEvent& event) override;

    // The previous action is destroyed when it was owned and differs from the new one.
    void SetRightClickAction(Core::ICommand* action, bool owned);
    [[nodiscard]] Core::ICommand* GetRightClickAction() const { return m_action; }
    // The owner's command for skins without a right-click action; the previous one is destroyed
    // when it was owned and differs.
    void SetFallbackCommand(Core::ICommand* command, bool owned);
    [[nodiscard]] Core::ICommand* GetFallbackCommand() const { return m_fallback; }

private:
    static void Replace(Core::ICommand*& slot, bool& slotOwned, Core::ICommand* command, bool owned);

    Core::ICommand* m_action = nullptr;
    bool m_actionOwned = false;
    Core::ICommand* m_fallback = nullptr;
    bool m_fallbackOwned = false;
};

} // namespace Vesk::AppEngine
