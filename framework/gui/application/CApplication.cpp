#include "framework/gui/application/CApplication.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/gui/ISystemObject.h"
#include "framework/gui/menus/CMenu.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/MessageBox.h"
#include "framework/gui/windows/IWindow.h"
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace Vesk::GUI {

using DataModel::Objects::CAction;

CApplication::CApplication(const ApplicationCreateFunction& create, ApplicationDeleteFunction destroy) : m_destroy(destroy)
{
    if (create)
        m_handler = create(this);
}

CApplication::~CApplication()
{
    RemoveQuitListeners();
    if (m_destroy)
        m_destroy(m_handler);
}

void CApplication::ListenTo(IWindow* window)
{
    window->GetDestroyEvent().AddListenerRef(m_quit);
    m_quitWindows.push_back(window);
}

void CApplication::RemoveQuitListeners()
{
    for (IWindow* window : m_quitWindows)
        window->GetDestroyEvent().RemoveListenerRef(m_quit);
    m_quitWindows.clear();
}

void CApplication::SetMainWindow(IWindow* window)
{
    m_mainWindow = window;
    if (m_quitOnMainWindowClose && window)
        ListenTo(window);
}

void CApplication::SetQuitOnMainWindowClose(bool quit)
{
    if (quit == m_quitOnMainWindowClose)
        return;
    m_quitOnMainWindowClose = quit;
    if (!m_mainWindow)
        return;
    if (quit) {
        ListenTo(m_mainWindow);
    } else {
        m_mainWindow->GetDestroyEvent().RemoveListenerRef(m_quit);
        m_quitWindows.erase(std::remove(m_quitWindows.begin(), m_quitWindows.end(), m_mainWindow), m_quitWindows.end());
    }
}

void CApplication::QuitIfAllowed()
{
    if (m_handler != nullptr && !m_handler->CanQuit())
        return;
    Quit();
}

void CApplication::SetArguments(int count, const char* const* arguments)
{
    m_arguments.values.assign(arguments, arguments + std::max(count, 0));
}

bool CApplication::OpenFile(const char* utf8Path)
{
    return m_handler && m_handler->OpenFile(utf8Path);
}

namespace {

// An action named title (plus " " and the name when there is one) running the command.
CAction* NewAction(const char* title, const std::string& name, Core::ICommand* command, bool owned)
{
    auto* action = new CAction(command, owned);
    const std::string text = name.empty() ? std::string(title) : std::string(title) + " " + name;
    action->GetInfoRecord().SetName(text.c_str());
    return action;
}

} // namespace

IMenu* CApplication::CreateDefaultMainMenu(Core::ICommand* preferences, Core::ICommand* about, bool ownCommands)
{
    auto main = std::make_unique<CMenu>("MainMenu");
    auto app = std::make_unique<CMenu>("");
    const char* handlerName = m_handler ? m_handler->GetName() : nullptr;
    const std::string name = handlerName ? handlerName : "";
    if (about) {
        (void)app->AddItem(NewAction("About", name, about, ownCommands), true, "");
    } else {
        // The system's standard About panel: on Linux a box of our own.
        auto* command = new Core::TCommand<CApplication>(this, &CApplication::ShowStandardAbout);
        (void)app->AddItem(NewAction("About", name, command, true), true, "");
    }
    (void)app->AddSeparator();
    if (preferences) {
        (void)app->AddItem(NewAction("Preferences...", "", preferences, ownCommands), true, ",");
        (void)app->AddSeparator();
    }
    const int services = app->AddSubMenu(new CMenu("Services"), true);
    (void)app->AddSeparator();
    const int hide = app->AddTextItem("Hide", "h");
    if (!name.empty())
        app->GetNativeMenu().GetItem(hide)->title = "Hide " + name;
    const int hideOthers = app->AddTextItem("Hide Others", "h");
    app->GetNativeMenu().GetItem(hideOthers)->keyModifiers = 0x180000; // Command and Option
    (void)app->AddTextItem("Show All", "");
    const int systemEnd = app->AddSeparator();
    // The system's services and the hiding of applications have no counterpart on a Linux
    // desktop: the items stay in the menu, hidden with their separators.
    for (int index = services; index <= systemEnd; ++index)
        app->GetNativeMenu().GetItem(index)->hidden = true;
    (void)app->AddItem(NewAction("Quit", name, new Core::TCommand<CApplication>(this, &CApplication::QuitIfAllowed), true), true,
                       "q");
    (void)main->AddSubMenu(app.release(), true);
    return main.release();
}

void CApplication::ShowStandardAbout()
{
    const char* handlerName = m_handler ? m_handler->GetName() : nullptr;
    const std::string name = handlerName ? handlerName : "";
    const std::string title = name.empty() ? std::string("About") : "About " + name;
    ShowInfoMessage(m_mainWindow ? m_mainWindow->GetNativeHandle() : nullptr, name.c_str(), title.c_str());
}

int RunApplication(const ApplicationCreateFunction& create, ApplicationDeleteFunction destroy, int argc, const char* const* argv)
{
    Native::CNativeLoop& loop = Native::CNativeLoop::Main();
    auto application = std::make_unique<CApplication>(create, destroy);
    if (argv)
        application->SetArguments(argc, argv);
    IApplicationHandler* handler = application->GetHandler();
    if (!handler || !handler->OnStart(*application)) {
        // The run ends at once; the handler still hears the end, but the code says it failed.
        const int exitCode = handler ? handler->OnQuit() : 0;
        application.reset();
        return exitCode != 0 ? exitCode : kStartFailed;
    }
    // The loop sleeps until input, a posted command or one of its timers wakes it (Quit is
    // called on the loop thread, from one of those): no pass of its own at rest.
    while (!application->IsStopped())
        (void)loop.RunOnce(std::chrono::minutes(1));
    application->RemoveQuitListeners();
    const int exitCode = handler->OnQuit();
    application.reset();
    return exitCode;
}

} // namespace Vesk::GUI
