#pragma once
// Decides which push button of a window is its default button: the registered button whose focus
// changed last, or the one set explicitly. Buttons are not owned: whoever registers a button
// removes every button (RemoveAllButtons) before deleting it. Main thread.
#include "framework/core/events/ICommand.h"
#include <memory>
#include <vector>

namespace Vesk::GUI {

class IButton;

class CDefaultButtonManager {
public:
    CDefaultButtonManager() = default;
    ~CDefaultButtonManager();
    CDefaultButtonManager(const CDefaultButtonManager&) = delete;
    CDefaultButtonManager& operator=(const CDefaultButtonManager&) = delete;

    // Each focus change of the button makes it the default; the same button may be added twice.
    void AddButton(IButton* button);
    // Registers a button not yet known, switches the previous default off and the button on. Null
    // only forgets the current default (it stays switched on).
    void SetDefaultButton(IButton* button);
    // Stops hearing every button; the current default stays.
    void RemoveAllButtons();
    [[nodiscard]] IButton* GetDefaultButton() const { return m_default; }

    // Runs SetDefaultButton with its button.
    class CButtonFocusCommand : public Core::ICommand {
    public:
        CButtonFocusCommand(CDefaultButtonManager& manager, IButton& button) : m_manager(manager), m_button(button) {}
        void Execute() override { m_manager.SetDefaultButton(&m_button); }
        [[nodiscard]] IButton& GetButton() const { return m_button; }

    private:
        CDefaultButtonManager& m_manager;
        IButton& m_button;
    };

private:
    IButton* m_default = nullptr;
    std::vector<std::unique_ptr<CButtonFocusCommand>> m_entries;
};

} // namespace Vesk::GUI
