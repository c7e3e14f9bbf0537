#pragma once
// The application object of a run: holds the handler the program's creation callback made, the
// arguments, the main window and menu (never owned) and the quit command. Main thread.
// `CApplicationBase` of the product's design (the arguments and OpenFile) is part of this class.
#include "framework/core/events/TCommand.h"
#include "framework/gui/application/IApplication.h"
#include "framework/gui/application/IApplicationHandler.h"
#include <cstddef>
#include <functional>
#include <vector>

namespace Vesk::GUI {

// The creation callback may carry what the program made before the application.
using ApplicationCreateFunction = std::function<IApplicationHandler*(IApplication* application)>;
using ApplicationDeleteFunction = void (*)(IApplicationHandler* handler);

class CApplication : public virtual IApplication {
public:
    // Calls the creation callback at once (the arguments are not set yet).
    CApplication(const ApplicationCreateFunction& create, ApplicationDeleteFunction destroy);
    // Calls the deletion callback with the handler (null included).
    ~CApplication() override;
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;

    void SetMainWindow(IWindow* window) override;
    void SetMainMenu(IMenu* menu) override { m_mainMenu = menu; }
    void SetQuitOnMainWindowClose(bool quit) override;
    void Quit() override { m_stopped = true; }
    // The Quit item: quits when the handler lets it.
    void QuitIfAllowed();
    [[nodiscard]] const Containers::IConstValueVector<const char*>& GetArguments() const override { return m_arguments; }
    [[nodiscard]] IMenu* CreateDefaultMainMenu(Core::ICommand* preferences, Core::ICommand* about, bool ownCommands) override;
    [[nodiscard]] IApplicationHandler* GetHandler() const override { return m_handler; }
    // A handler made by the caller instead of the create function (not owned, not deleted).
    void SetHandler(IApplicationHandler* handler) { m_handler = handler; }

    void SetArguments(int count, const char* const* arguments);
    [[nodiscard]] bool OpenFile(const char* utf8Path);
    [[nodiscard]] IMenu* GetMainMenu() const { return m_mainMenu; }
    [[nodiscard]] bool IsStopped() const { return m_stopped; }
    // Takes the quit command off every window it was put on.
    void RemoveQuitListeners();

private:
    // The standard About panel: a box with the application's name.
    void ShowStandardAbout();

    class CArguments : public Containers::IConstValueVector<const char*> {
    public:
        [[nodiscard]] int GetCount() const override { return static_cast<int>(values.size()); }
        [[nodiscard]] const char* GetAt(int index) const override
        {
            return index >= 0 && index < GetCount() ? values[static_cast<size_t>(index)] : nullptr;
        }
        std::vector<const char*> values;
    };
    void ListenTo(IWindow* window);

    IMenu* m_mainMenu = nullptr;
    IWindow* m_mainWindow = nullptr;
    Core::TCommand<CApplication> m_quit{this, &CApplication::Quit};
    std::vector<IWindow*> m_quitWindows;
    bool m_quitOnMainWindowClose = true;
    bool m_stopped = false;
    ApplicationDeleteFunction m_destroy;
    IApplicationHandler* m_handler = nullptr;
    CArguments m_arguments;
};

// The whole run on the main loop: builds the application (and the handler), starts it, runs the
// loop until Quit and answers OnQuit's value; a run whose start fails answers kStartFailed.
constexpr int kStartFailed = 1;
int RunApplication(const ApplicationCreateFunction& create, ApplicationDeleteFunction destroy, int argc, const char* const* argv);

} // namespace Vesk::GUI
