#pragma once
// The application as the program sees it: main window, main menu, quitting, the arguments and a
// default main menu. Main thread.
#include "framework/core/containers/IVector.h"
#include "framework/core/events/ICommand.h"

namespace Vesk::GUI {

class IApplicationHandler;
class IMenu;
class IWindow;

class IApplication {
public:
    // Not owned. While quit-on-main-window-close is on, the window's destroy event quits.
    virtual void SetMainWindow(IWindow* window) = 0;
    // Not owned.
    virtual void SetMainMenu(IMenu* menu) = 0;
    virtual void SetQuitOnMainWindowClose(bool quit) = 0;
    // Stops the loop; the run then ends.
    virtual void Quit() = 0;
    [[nodiscard]] virtual const Containers::IConstValueVector<const char*>& GetArguments() const = 0;
    // A new menu (the caller owns it): About, Preferences..., Services, Hide, Hide Others, Show All
    // and Quit; either command may be null.
    [[nodiscard]] virtual IMenu* CreateDefaultMainMenu(Core::ICommand* preferences, Core::ICommand* about, bool ownCommands) = 0;
    virtual ~IApplication() = default;
    [[nodiscard]] virtual IApplicationHandler* GetHandler() const = 0;
};

} // namespace Vesk::GUI
