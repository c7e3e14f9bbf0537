// Menus bound to actions, popups, and the application run: its default main menu and its end
// through the Quit item, a failed start and the main window's destroy event.
#include "framework/datamodel/objects/CAction.h"
#include "framework/gui/application/CApplication.h"
#include "framework/gui/menus/CMenu.h"
#include "framework/gui/menus/CPopupMenu.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/windows/CFrameWindow.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/gui/CFilledWidget.h"
#include <chrono>
#include <gtest/gtest.h>
#include <string>

using namespace Vesk;
using namespace Vesk::GUI;
using DataModel::Objects::CAction;
using TestSupport::CFunctionCommand;

namespace {

Native::CNativeMenu& NativeOf(IMenu& menu)
{
    return *static_cast<Native::CNativeMenu*>(menu.GetNativeHandle());
}

std::string Titles(Native::CNativeMenu& native)
{
    std::string titles;
    for (int i = 0; i < native.GetItemCount(); ++i)
        titles += (native.GetItem(i)->separator ? std::string("-") : native.GetItem(i)->title) + "|";
    return titles;
}

} // namespace

TEST(Menu, ItemsFollowTheirActionsAndChoicesReachTheMainMenu)
{
    int runs = 0;
    int chosen = 0;
    CFunctionCommand count([&] { ++runs; });
    CFunctionCommand heard([&] { ++chosen; });
    CAction action(&count, false);
    action.GetInfoRecord().SetName("Save");
    CMenu main("MainMenu");
    auto* file = new CMenu("File");
    EXPECT_EQ(file->AddTextItem("Text", ""), 0);
    EXPECT_EQ(file->AddSeparator(), 1);
    EXPECT_EQ(file->AddItem(&action, false, "s"), 2);
    EXPECT_EQ(main.AddSubMenu(file, true), 0);
    main.GetItemChosenEvent().AddListenerRef(heard);

    action.SetEnabled(false);
    EXPECT_FALSE(NativeOf(*file).GetItem(2)->enabled);
    EXPECT_FALSE(NativeOf(*file).ChooseItem(2));
    action.SetEnabled(true);
    EXPECT_TRUE(NativeOf(*file).ChooseItem(2));
    EXPECT_TRUE(NativeOf(*file).ChooseItem(0));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(chosen, 2);
    file->SetItemChecked(-1, true);
    file->SetItemChecked(2, true);
    EXPECT_TRUE(NativeOf(*file).GetItem(2)->checked);

    main.RemoveAllItems(true);
    EXPECT_EQ(main.GetItemCount(), 0);
    main.GetItemChosenEvent().RemoveListenerRef(heard);
}

TEST(Menu, PopupAnswersTheChoiceOrMinusOne)
{
    Native::CNativeLoop loop;
    int runs = 0;
    CFunctionCommand count([&] { ++runs; });
    CPopupMenu popup;
    popup.SetLoop(&loop);
    (void)popup.AddItem(new CAction(&count, false), true, "");
    (void)popup.AddTextItem("Plain", "");
    loop.Post([&] { popup.GetNativeMenu().Dismiss(); });
    EXPECT_EQ(popup.PopupInView(nullptr, {0, 0}), -1);
    loop.Post([&] { (void)popup.GetNativeMenu().ChooseItem(1); });
    EXPECT_EQ(popup.PopupInView(nullptr, {0, 0}), 1);
    EXPECT_EQ(runs, 0);
    loop.Post([&] { (void)popup.GetNativeMenu().ChooseItem(0); });
    EXPECT_EQ(popup.PopupInView(nullptr, {0, 0}), 0);
    EXPECT_EQ(runs, 1);
}

namespace {

// A handler that builds the default menu at start and chooses its Quit item from the loop.
class CQuittingHandler : public IApplicationHandler {
public:
    bool OnStart(IApplication& application) override
    {
        *argumentsAtStart = application.GetArguments().GetCount();
        menu = application.CreateDefaultMainMenu(nullptr, nullptr, false);
        Native::CNativeMenu* appMenu = NativeOf(*menu).GetItem(0)->submenu;
        Native::CNativeLoop::Main().Post([appMenu] { (void)appMenu->ChooseItem(appMenu->GetItemCount() - 1); });
        return start;
    }
    int OnQuit() override
    {
        delete menu;
        menu = nullptr;
        return 42;
    }
    const char* GetName() override { return nullptr; }
    bool OpenFile(const char*) override { return false; }

    IMenu* menu = nullptr;
    int* argumentsAtStart = nullptr;
    bool start = true;
};

// What the run under test saw.
int g_argumentsAtCreation = -1;
int g_argumentsAtStart = -1;

IApplicationHandler* Create(IApplication* application)
{
    g_argumentsAtCreation = application->GetArguments().GetCount();
    auto* handler = new CQuittingHandler;
    handler->argumentsAtStart = &g_argumentsAtStart;
    return handler;
}

void Delete(IApplicationHandler* handler)
{
    delete handler;
}

} // namespace

TEST(Application, QuitItemEndsTheRunWithOnQuitsValue)
{
    const char* argv[] = {"lumbra", "--test"};
    EXPECT_EQ(RunApplication(&Create, &Delete, 2, argv), 42);
    EXPECT_EQ(g_argumentsAtCreation, 0);
    EXPECT_EQ(g_argumentsAtStart, 2);
}

TEST(Application, DefaultMainMenuOrder)
{
    CApplication application(nullptr, nullptr);
    std::unique_ptr<IMenu> menu{application.CreateDefaultMainMenu(nullptr, nullptr, false)};
    EXPECT_EQ(Titles(NativeOf(*menu)), "|");
    // The application menu is the main menu's first sub-menu.
    Native::CNativeMenu* native = NativeOf(*menu).GetItem(0)->submenu;
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(Titles(*native), "About|-|Services|-|Hide|Hide Others|Show All|-|Quit|");
    EXPECT_EQ(native->GetItem(5)->keyModifiers, 0x180000u);
    EXPECT_EQ(native->GetItem(8)->keyEquivalent, "q");
}

TEST(Application, FailedStartAnswersNonZero)
{
    EXPECT_NE(RunApplication(nullptr, &Delete, 0, nullptr), 0);
}

TEST(Application, EveryMainWindowQuitsAndLosesTheListenerAtTheEnd)
{
    CFrameWindow first;
    CFrameWindow second;
    ASSERT_TRUE(first.CreateNative(nullptr));
    ASSERT_TRUE(second.CreateNative(nullptr));
    {
        CApplication application(nullptr, nullptr);
        application.SetMainWindow(&first);
        application.SetMainWindow(&second);
        application.SetQuitOnMainWindowClose(false);
        application.SetQuitOnMainWindowClose(true);
        first.Destroy();
        EXPECT_TRUE(application.IsStopped());
        ASSERT_TRUE(first.CreateNative(nullptr));
    }
    // The application is gone: its quit command must no longer be on either window.
    first.Destroy();
    second.Destroy();
    Native::CNativeLoop& loop = Native::CNativeLoop::Main();
    EXPECT_TRUE(loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, std::chrono::seconds(10)));
}
