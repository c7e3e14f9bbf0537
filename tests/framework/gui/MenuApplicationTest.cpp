// Menus bound to actions, popups, and the application run: its default main menu and its end
// through the Quit item, a failed start and the main window's destroy event.
#include "framework/datamodel/objects/CAction.h"
#include "framework/gui/application/CApplication.h"
#include "framework/gui/menus/CMenu.h"
#include "framework/gui/menus/CPopupMenu.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CMenuPopupWindow.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/COffscreenBackend.h"
#include "framework/gui/windows/CFrameWindow.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/gui/CFilledWidget.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"
#include <chrono>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace Vesk;
using namespace Vesk::GUI;
using DataModel::Objects::CAction;
using TestSupport::CFunctionCommand;

namespace {

// The cast is unchecked and the result is dereferenced at once, so the menu must already have a
// native handle, and that handle must be a CNativeMenu.
Native::CNativeMenu& NativeOf(IMenu& menu)
{
    return *static_cast<Native::CNativeMenu*>(menu.GetNativeHandle());
}

// Ends each item with "|" and writes a separator as "-", so a menu of About, a separator and Quit
// gives "About|-|Quit|". An item with an empty title leaves a bare "|".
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
    // Indices follow the order of adding, and a separator takes one too, which puts the action at
    // 2.
    EXPECT_EQ(file->AddTextItem("Text", ""), 0);
    EXPECT_EQ(file->AddSeparator(), 1);
    // The flag is false for this local action and true where a menu is handed an object made with
    // new, as with file below, which the test never deletes.
    EXPECT_EQ(file->AddItem(&action, false, "s"), 2);
    EXPECT_EQ(main.AddSubMenu(file, true), 0);
    main.GetItemChosenEvent().AddListenerRef(heard);

    // The native item follows the action without being added again. While it is disabled
    // ChooseItem answers false and the command does not run.
    action.SetEnabled(false);
    EXPECT_FALSE(NativeOf(*file).GetItem(2)->enabled);
    EXPECT_FALSE(NativeOf(*file).ChooseItem(2));
    action.SetEnabled(true);
    // Item 2 has an action and item 0 is bare text, so runs ends at 1. Both choices are made in
    // the sub-menu but reach the main menu's listener, so chosen ends at 2.
    EXPECT_TRUE(NativeOf(*file).ChooseItem(2));
    EXPECT_TRUE(NativeOf(*file).ChooseItem(0));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(chosen, 2);
    // -1 names no item. The call has to return without touching one.
    file->SetItemChecked(-1, true);
    file->SetItemChecked(2, true);
    EXPECT_TRUE(NativeOf(*file).GetItem(2)->checked);

    // The sub-menu was handed over with true, so file is not used from here on.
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
    // PopupInView runs the loop and returns when the popup has ended, so whatever ends it has to
    // be queued beforehand. Dismissing gives -1.
    loop.Post([&] { popup.GetNativeMenu().Dismiss(); });
    EXPECT_EQ(popup.PopupInView(nullptr, {0, 0}), -1);
    loop.Post([&] { (void)popup.GetNativeMenu().ChooseItem(1); });
    EXPECT_EQ(popup.PopupInView(nullptr, {0, 0}), 1);
    // The plain item at index 1 has no action. Its index is returned, and the command of item 0
    // stays untouched.
    EXPECT_EQ(runs, 0);
    loop.Post([&] { (void)popup.GetNativeMenu().ChooseItem(0); });
    EXPECT_EQ(popup.PopupInView(nullptr, {0, 0}), 0);
    EXPECT_EQ(runs, 1);
}

TEST(Menu, APopupShowsInAWindowOfItsOwnAndTakesClicksAndKeys)
{
    Native::CNativeLoop& loop = Native::CNativeLoop::Main();
    Native::COffscreenBackend backend;
    // Declared after the back end it refers to, so it is destroyed first.
    Native::CBackendWindows windows(backend, loop);
    CFrameWindow window;
    window.SetSize({100, 100});
    ASSERT_TRUE(window.CreateNative(nullptr));
    const Native::NativeWindowId windowId = static_cast<Native::CNativeWindow*>(window.GetNativeHandle())->GetBackendWindow();
    int runs = 0;
    CFunctionCommand count([&] { ++runs; });
    CPopupMenu popup;
    (void)popup.AddItem(new CAction(&count, false), true, "");
    (void)popup.AddSeparator();
    (void)popup.AddTextItem("Plain", "");

    // Sends an event to the open popup's window, or to another window, through the back end.
    auto post = [&](Native::ENativeEventType type, double top, const char* text, bool toPopup) {
        Native::CMenuPopupWindow* open = popup.GetNativeMenu().GetPopupWindow();
        // Leaves just this lambda when it fails; the test case that called it carries on.
        ASSERT_NE(open, nullptr);
        Native::NativeEvent event;
        event.type = type;
        event.window = toPopup ? open->GetWindow().GetBackendWindow() : windowId;
        event.locationX = 10;
        // Native y grows upwards from the bottom edge while top counts downwards, hence the flip:
        // top 0 lands on height - 1, the uppermost pixel row. The popup's height is used even when
        // the event goes to the other window.
        event.locationY = open->GetWindow().GetContentView()->GetFrame().height - 1 - top;
        event.clickCount = 1;
        std::snprintf(event.characters, sizeof(event.characters), "%s", text);
        backend.PostEvent(event);
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        int chosen;
        // A running total over the cases, not a count per case: the keys raise it to 1 and the
        // Escape case still expects 1.
        int runs;
    };
    const Case cases[] = {
        {"a click on the text item",
         [&] {
             post(Native::ENativeEventType::LeftMouseDown, 33, "", true);
             post(Native::ENativeEventType::LeftMouseUp, 33, "", true);
         },
         2, 0},
        {"a click on the separator chooses nothing, a click outside dismisses",
         [&] {
             // A click at 24 hits the separator and leaves the popup open. The press in the other
             // window is needed to end it, or PopupInView would not return.
             post(Native::ENativeEventType::LeftMouseDown, 24, "", true);
             post(Native::ENativeEventType::LeftMouseUp, 24, "", true);
             post(Native::ENativeEventType::LeftMouseDown, 0, "", false);
         },
         -1, 0},
        {"keys reach the popup from any window: down, Return",
         [&] {
             // Nothing is selected at first, so one Down selects row 0 and Return chooses it. The
             // events are addressed to the frame window, yet the open popup gets them.
             post(Native::ENativeEventType::KeyDown, 0, "\xEF\x9C\x81", false);
             post(Native::ENativeEventType::KeyDown, 0, "\r", false);
         },
         0, 1},
        {"Escape dismisses", [&] { post(Native::ENativeEventType::KeyDown, 0, "\x1b", false); }, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Queued before PopupInView, so it runs while that call is working the loop and the
        // popup's window exists. No view is given, so {40, 50} is the window's position on the
        // screen.
        loop.Post([&] {
            Native::CMenuPopupWindow* open = popup.GetNativeMenu().GetPopupWindow();
            ASSERT_NE(open, nullptr);
            int x = 0;
            int y = 0;
            backend.GetWindowPosition(open->GetWindow().GetBackendWindow(), x, y);
            EXPECT_EQ(x, 40);
            EXPECT_EQ(y, 50);
            EXPECT_EQ(open->GetWindow().GetLevel(), Native::CMenuPopupWindow::kPopUpMenuLevel);
            EXPECT_TRUE(backend.IsWindowUndecorated(open->GetWindow().GetBackendWindow()));
            EXPECT_FALSE(backend.IsWindowUndecorated(windowId));
            c.act();
        });
        EXPECT_EQ(popup.PopupInView(nullptr, {40, 50}), c.chosen);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(backend.GetWindowCount(), 1u); // the popup's window is gone
    }
    window.Destroy();
}

TEST(Menu, APopupsSubMenuOpensBesideItsRowAndEndsThePopup)
{
    Native::CNativeLoop& loop = Native::CNativeLoop::Main();
    Native::COffscreenBackend backend;
    Native::CBackendWindows windows(backend, loop);
    int runs = 0;
    CFunctionCommand count([&] { ++runs; });
    CPopupMenu popup;
    (void)popup.AddTextItem("Plain", "");
    auto* more = new CMenu("More");
    (void)more->AddTextItem("Inner text", "");
    (void)more->AddItem(new CAction(&count, false), true, "");
    (void)popup.AddSubMenu(more, true);

    // Like the helper of the test above, but it takes the window, because popup and sub-menu each
    // have one.
    auto send = [&](Native::CNativeWindow& window, Native::ENativeEventType type, double top, const char* text) {
        Native::NativeEvent event;
        event.type = type;
        event.window = window.GetBackendWindow();
        event.locationX = 10;
        event.locationY = window.GetContentView()->GetFrame().height - 1 - top;
        event.clickCount = 1;
        std::snprintf(event.characters, sizeof(event.characters), "%s", text);
        backend.PostEvent(event);
    };
    // The pointer rests on the sub-menu's row; a click on the sub-menu's second row.
    loop.Post([&] {
        Native::CMenuPopupWindow* open = popup.GetNativeMenu().GetPopupWindow();
        // Rows are 20 high, so 25 from the top lies in the second row, which holds the sub-menu.
        send(open->GetWindow(), Native::ENativeEventType::MouseMoved, 25, "");
        // The move is just queued at this point, and the sub-menu opens once the loop has handled
        // it. The checks are therefore posted again from inside, to run after it.
        loop.Post([&] {
            Native::CMenuPopupWindow* child = popup.GetNativeMenu().GetPopupWindow()->GetChild();
            ASSERT_NE(child, nullptr);
            int x = 0;
            int y = 0;
            backend.GetWindowPosition(child->GetWindow().GetBackendWindow(), x, y);
            EXPECT_EQ(
                x, 40 + static_cast<int>(popup.GetNativeMenu().GetPopupWindow()->GetWindow().GetContentView()->GetFrame().width));
            // The sub-menu's top edge lines up with its row, which is 20 below the popup's top at
            // 50.
            EXPECT_EQ(y, 50 + 20);
            send(child->GetWindow(), Native::ENativeEventType::LeftMouseDown, 25, "");
            send(child->GetWindow(), Native::ENativeEventType::LeftMouseUp, 25, "");
        });
    });
    // The sub-menu's command runs, but the answer is -1: the returned index stands for the popup's
    // own items, and none of those was chosen.
    EXPECT_EQ(popup.PopupInView(nullptr, {40, 50}), -1);
    EXPECT_EQ(runs, 1);

    // By keys: down twice to the sub-menu, right into it, down, Return.
    loop.Post([&] {
        Native::CMenuPopupWindow* open = popup.GetNativeMenu().GetPopupWindow();
        // All five keys go to the outer popup's window, even those meant for the sub-menu. Right
        // enters the sub-menu with its first row selected, so one more Down reaches the action in
        // its second row.
        for (const char* key : {"\xEF\x9C\x81", "\xEF\x9C\x81", "\xEF\x9C\x83", "\xEF\x9C\x81", "\r"})
            send(open->GetWindow(), Native::ENativeEventType::KeyDown, 0, key);
    });
    EXPECT_EQ(popup.PopupInView(nullptr, {40, 50}), -1);
    EXPECT_EQ(runs, 2);
    // This test has no frame window, so the count drops to zero when popup and sub-menu have
    // closed.
    EXPECT_EQ(backend.GetWindowCount(), 0u);
}

// Two levels of sub-menus, as the skin's MENU has them: beside their rows where the screen has
// room, on the left at its right edge (the deeper one too), and the chosen command runs once every
// window of the popup is gone and the input grab is released (a dialog it opens takes the input).
TEST(Menu, SubMenusOpenOnTheLeftAtTheScreensRightEdgeAndTheChoiceRunsOnceThePopupHasGone)
{
    Native::CNativeLoop& loop = Native::CNativeLoop::Main();
    Native::COffscreenBackend backend;
    Native::CBackendWindows windows(backend, loop);
    CPopupMenu popup;
    bool ranAfterThePopup = false;
    // Records the state at the moment the command runs. Looking after PopupInView has returned
    // would not show whether the windows went before or after the command.
    CFunctionCommand choose([&] {
        ranAfterThePopup = popup.GetNativeMenu().GetPopupWindow() == nullptr && backend.GetWindowCount() == 0 &&
                           backend.GetGrabbingWindow() == 0;
    });
    (void)popup.AddTextItem("Plain", "");
    auto* more = new CMenu("More");
    (void)more->AddTextItem("Inner text", "");
    auto* deeper = new CMenu("Deeper");
    (void)deeper->AddItem(new CAction(&choose, false), true, "");
    (void)more->AddSubMenu(deeper, true);
    (void)popup.AddSubMenu(more, true);

    // Left edges of the three windows and their widths, on the screen.
    auto place = [&](Native::CMenuPopupWindow& window, int& x, int& width) {
        int y = 0;
        // Reads the position from the back end, so the test sees where the window was really put
        // on the screen.
        backend.GetWindowPosition(window.GetWindow().GetBackendWindow(), x, y);
        width = static_cast<int>(window.GetWindow().GetContentView()->GetFrame().width);
    };
    // Also used for the final press and release; the event type decides what is sent.
    auto hover = [&](Native::CMenuPopupWindow& window, Native::ENativeEventType type, double top) {
        Native::NativeEvent event;
        event.type = type;
        event.window = window.GetWindow().GetBackendWindow();
        event.locationX = 10;
        event.locationY = window.GetWindow().GetContentView()->GetFrame().height - 1 - top;
        event.clickCount = 1;
        backend.PostEvent(event);
    };
    const int screenWidth = Native::INativeBackend::kDefaultScreenWidth;
    // The first position leaves room on the right. The second starts the popup 130 from the right
    // edge, where the sub-menus have to turn left.
    for (const int left : {40, screenWidth - 130}) {
        SCOPED_TRACE(left);
        const bool atTheEdge = left > screenWidth / 2;
        // Reset for each position, or the true of the first pass would hide a command that did not
        // run in the second.
        ranAfterThePopup = false;
        loop.Post([&] {
            Native::CMenuPopupWindow& root = *popup.GetNativeMenu().GetPopupWindow();
            hover(root, Native::ENativeEventType::MouseMoved, 25); // "More"
            // One nested post per level, because each sub-menu opens after the loop has handled
            // the pointer move that was queued before.
            loop.Post([&] {
                Native::CMenuPopupWindow& child = *root.GetChild();
                hover(child, Native::ENativeEventType::MouseMoved, 25); // "Deeper"
                loop.Post([&] {
                    Native::CMenuPopupWindow& grandChild = *child.GetChild();
                    int x[3] = {};
                    int width[3] = {};
                    place(root, x[0], width[0]);
                    place(child, x[1], width[1]);
                    place(grandChild, x[2], width[2]);
                    for (int level = 1; level < 3; ++level) {
                        // With room, a level starts where its parent ends: x[1] = 40 + width[0].
                        // At the edge it ends where the parent starts, x[1] = x[0] - width[1], and
                        // level 2 is placed from level 1 in the same way.
                        EXPECT_EQ(x[level], atTheEdge ? x[level - 1] - width[level] : x[level - 1] + width[level - 1]) << level;
                        EXPECT_GE(x[level], 0);
                        EXPECT_LE(x[level] + width[level], screenWidth);
                    }
                    // The deepest menu has a single item, so 5 from the top is inside it.
                    hover(grandChild, Native::ENativeEventType::LeftMouseDown, 5);
                    hover(grandChild, Native::ENativeEventType::LeftMouseUp, 5);
                });
            });
        });
        EXPECT_EQ(popup.PopupInView(nullptr, {left, 50}), -1);
        EXPECT_TRUE(ranAfterThePopup);
    }
}

TEST(Menu, KeyEquivalentsChooseTheirItems)
{
    Native::CNativeLoop& loop = Native::CNativeLoop::Main();
    Native::COffscreenBackend backend;
    Native::CBackendWindows windows(backend, loop);
    CFrameWindow window;
    ASSERT_TRUE(window.CreateNative(nullptr));
    int saves = 0;
    int prints = 0;
    CFunctionCommand save([&] { ++saves; });
    CFunctionCommand print([&] { ++prints; });
    CMenu main("MainMenu");
    auto* file = new CMenu("File");
    (void)file->AddItem(new CAction(&save, false), true, "s");
    // The capital "P" asks for Shift as well as Command, while the small "s" asks for Command
    // alone.
    const int printIndex = file->AddItem(new CAction(&print, false), true, "P");
    (void)main.AddSubMenu(file, true);
    // Key presses reach the menu through the dispatcher, which keeps the pointer. It is cleared at
    // the end because main is destroyed before windows.
    windows.GetDispatcher().SetMainMenu(&NativeOf(main));

    using namespace Native::ModifierFlags;
    struct Case {
        const char* key;
        uint32_t flags;
        // Totals after the row has been sent, not counts for the row.
        int saves, prints;
    };
    // Extra or missing modifiers prevent a match: "s" with Shift, with Option or with no modifier
    // leaves saves at 1. "p" prints with Command and Shift, and then not with Command alone.
    const Case cases[] = {
        {"s", kCommand, 1, 0},           {"S", kCommand | kShift, 1, 0}, {"s", 0, 1, 0},
        {"s", kCommand | kOption, 1, 0}, {"p", kCommand | kShift, 1, 1}, {"p", kCommand, 1, 1},
    };
    for (const Case& c : cases) {
        Native::NativeEvent event;
        event.type = Native::ENativeEventType::KeyDown;
        event.window = static_cast<Native::CNativeWindow*>(window.GetNativeHandle())->GetBackendWindow();
        event.modifierFlags = c.flags;
        std::snprintf(event.characters, sizeof(event.characters), "%s", c.key);
        std::snprintf(event.charactersIgnoringModifiers, sizeof(event.charactersIgnoringModifiers), "%s", c.key);
        backend.PostEvent(event);
        (void)loop.RunOnce(std::chrono::milliseconds(0));
        EXPECT_EQ(saves, c.saves) << c.key << " " << c.flags;
        EXPECT_EQ(prints, c.prints) << c.key << " " << c.flags;
    }
    // A disabled item does not answer its key.
    file->SetItemEnabled(printIndex, false);
    // This is the event that printed in the table above, now given to the menu directly. The
    // disabled item is the one difference, so the refusal comes from it.
    EXPECT_FALSE(NativeOf(main).PerformKeyEquivalent([] {
        Native::NativeEvent event;
        event.type = Native::ENativeEventType::KeyDown;
        event.modifierFlags = kCommand | kShift;
        event.charactersIgnoringModifiers[0] = 'p';
        return event;
    }()));
    windows.GetDispatcher().SetMainMenu(nullptr);
    window.Destroy();
}

namespace {

// A handler that builds the default menu at start and chooses its Quit item from the loop.
class CQuittingHandler : public IApplicationHandler {
public:
    // Runs when the application starts. The menu is built here and kept until OnQuit deletes it.
    bool OnStart(IApplication& application) override
    {
        *argumentsAtStart = application.GetArguments().GetCount();
        menu = application.CreateDefaultMainMenu(nullptr, nullptr, false);
        Native::CNativeMenu* appMenu = NativeOf(*menu).GetItem(0)->submenu;
        // The choice is queued so that it happens in the running loop, after OnStart has returned.
        // The pointer is captured by value because the local will be gone by then. Quit is the
        // last item of the menu.
        Native::CNativeLoop::Main().Post([appMenu] { (void)appMenu->ChooseItem(appMenu->GetItemCount() - 1); });
        return start;
    }
    int OnQuit() override
    {
        delete menu;
        menu = nullptr;
        // RunApplication hands this value back, so the test can tell a normal end through Quit
        // from a failed start.
        return 42;
    }
    const char* GetName() override { return nullptr; }
    bool OpenFile(const char*) override { return false; }

    IMenu* menu = nullptr;
    // OnStart writes through this pointer without a check, so Create sets it before it returns the
    // handler.
    int* argumentsAtStart = nullptr;
    bool start = true;
};

// What the run under test saw.
int g_argumentsAtCreation = -1;
// -1 can't be an argument count, so it would show that the callback was not reached.
int g_argumentsAtStart = -1;

// Called by RunApplication to make the handler. The object is released through Delete, so new here
// is matched by delete there.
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
    // The arguments are not there yet when the handler is created and are complete at OnStart, so
    // a handler must not read them in its constructor. The count of 2 includes the program name.
    EXPECT_EQ(g_argumentsAtCreation, 0);
    EXPECT_EQ(g_argumentsAtStart, 2);
}

TEST(Application, DefaultMainMenuOrder)
{
    CApplication application(nullptr, nullptr);
    std::unique_ptr<IMenu> menu{application.CreateDefaultMainMenu(nullptr, nullptr, false)};
    // The main menu holds one item without a title, which carries the application menu as its
    // sub-menu.
    EXPECT_EQ(Titles(NativeOf(*menu)), "|");
    // The application menu is the main menu's first sub-menu.
    Native::CNativeMenu* native = NativeOf(*menu).GetItem(0)->submenu;
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(Titles(*native), "About|-|Services|-|Hide|Hide Others|Show All|-|Quit|");
    EXPECT_EQ(native->GetItem(5)->keyModifiers, 0x180000u);
    EXPECT_EQ(native->GetItem(8)->keyEquivalent, "q");

    // A Linux desktop has no services and no hiding of applications: the menu shows About and Quit.
    Native::CNativeLoop& loop = Native::CNativeLoop::Main();
    Native::COffscreenBackend backend;
    Native::CBackendWindows windows(backend, loop);
    std::string shown;
    double height = 0.0;
    // Runs while Popup is working the loop, the time when the popup window exists. It has to
    // dismiss the menu itself, since nothing else would end the Popup call.
    loop.Post([&] {
        Native::CMenuPopupWindow& popup = *native->GetPopupWindow();
        for (int index = 0; index < native->GetItemCount(); ++index) {
            double top = 0.0;
            double rowHeight = 0.0;
            popup.GetRow(index, top, rowHeight);
            // A row of height 0 is left out of the window although its item stays in the menu.
            // Nine items shrink to three rows, and of the three separators one is left.
            if (rowHeight > 0.0)
                shown += (native->GetItem(index)->separator ? std::string("-") : native->GetItem(index)->title) + "|";
        }
        height = popup.GetWindow().GetContentView()->GetFrame().height;
        native->Dismiss();
    });
    (void)native->Popup(loop, 40, 50);
    EXPECT_EQ(shown, "About|-|Quit|");
    // Two items and one separator add up to the whole height, so the rows left out leave no gaps.
    EXPECT_EQ(height, 2 * Native::CMenuPopupWindow::kItemHeight + Native::CMenuPopupWindow::kSeparatorHeight);
}

// The standalone program gives the default menu no About command: the item shows the
// application's own box (a Linux desktop has no standard About panel).
TEST(Application, AboutWithoutACommandShowsTheApplicationsOwnBox)
{
    CApplication application(nullptr, nullptr);
    std::unique_ptr<IMenu> menu{application.CreateDefaultMainMenu(nullptr, nullptr, false)};
    // Created before the item is chosen, so that it receives the box instead of one being shown.
    TestSupport::CRecordingMessageBoxes boxes;
    Native::CNativeMenu* appMenu = NativeOf(*menu).GetItem(0)->submenu;
    ASSERT_NE(appMenu, nullptr);
    EXPECT_TRUE(appMenu->ChooseItem(0));
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(boxes.GetBoxes()[0].messageText, "About");
}

TEST(Application, FailedStartAnswersNonZero)
{
    // Without a function to create the handler the run cannot start. The failure comes back as the
    // exit value.
    EXPECT_NE(RunApplication(nullptr, &Delete, 0, nullptr), 0);
}

TEST(Application, EveryMainWindowQuitsAndLosesTheListenerAtTheEnd)
{
    // Declared outside the block below, so both windows outlive the application.
    CFrameWindow first;
    CFrameWindow second;
    ASSERT_TRUE(first.CreateNative(nullptr));
    ASSERT_TRUE(second.CreateNative(nullptr));
    {
        CApplication application(nullptr, nullptr);
        application.SetMainWindow(&first);
        // Setting a second main window does not release the first: destroying first below still
        // stops the application.
        application.SetMainWindow(&second);
        // Switching off and on again must leave the quit command attached to both windows.
        application.SetQuitOnMainWindowClose(false);
        application.SetQuitOnMainWindowClose(true);
        first.Destroy();
        EXPECT_TRUE(application.IsStopped());
        // The window is created again so that it can send its destroy event a second time, after
        // the application has gone.
        ASSERT_TRUE(first.CreateNative(nullptr));
    }
    // The application is gone: its quit command must no longer be on either window.
    first.Destroy();
    second.Destroy();
    Native::CNativeLoop& loop = Native::CNativeLoop::Main();
    // The main loop is shared by the tests of this program, so whatever the destroyed windows
    // queued is run here and does not reach a later test. The ten seconds bound the wait.
    EXPECT_TRUE(loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, std::chrono::seconds(10)));
}
