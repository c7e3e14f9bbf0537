// Coordinate flips, colour packing and the small platform functions.
#include "framework/gui/native/GUIUtilities.h"
#include "framework/gui/native/CActionTarget.h"
#include "framework/gui/native/CMenuItemTarget.h"
#include "framework/gui/native/CNativeCursor.h"
#include "framework/gui/native/CNativeMenu.h"
#include "framework/gui/native/COffscreenBackend.h"
#include "framework/gui/native/Coordinates.h"
#include "framework/gui/windows/CGenericWindow.h"
#include "platform/objcruntime/ObjCRuntime.h"
#include "tests/support/CFunctionCommand.h"
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Vesk::GUI;

TEST(GUIUtilities, YFlipsBetweenTopLeftAndBottomLeftSpaces)
{
    struct Case {
        double y;
        double rectHeight;
        double spaceHeight;
        double flipped;
        double rectFlipped;
    } const cases[] = {
        {0, 1, 100, 99, 99}, {99, 1, 100, 0, 0}, {10, 20, 100, 89, 70},
        {7, 0, 1, -7, -7},   {7, 0, 0, -7, -7},  {0, 100, 100, 99, 0},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(Native::FlipY(c.y, c.spaceHeight), c.flipped) << c.y << " in " << c.spaceHeight;
        EXPECT_EQ(Native::FlipY(Native::FlipY(c.y, c.spaceHeight), c.spaceHeight), c.y);
        EXPECT_EQ(Native::FlipRectY(c.y, c.rectHeight, c.spaceHeight), c.rectFlipped);
    }
    EXPECT_EQ(Native::RoundSize(99.5), 100);
    EXPECT_EQ(Native::RoundSize(99.49), 99);
}

TEST(GUIUtilities, ColoursPackRedIntoTheLowByte)
{
    EXPECT_EQ(PackColor(Vesk::Core::CColor(255, 0, 0)), 255u);
    EXPECT_EQ(PackColorComponents(1, 0, 0), 255u);
    EXPECT_EQ(PackColorComponents(0, 0, 1), 255u * 65536u);
    EXPECT_EQ(PackColorComponents(2, -1, 0.5), 255u | (128u << 16));
    EXPECT_EQ(GetSystemColor(0), 0u);
    EXPECT_EQ(GetSystemColor(1), 0xFFFFFFu);
    EXPECT_EQ(GetSystemColor(4), 0u);
    EXPECT_EQ(ScaleHorizontalSize(450), 450);
    EXPECT_EQ(ScaleVerticalSize(300), 300);
}

TEST(GUIUtilities, ModuleClassNamesCarryTheModuleSuffixAndAreBuiltOnce)
{
    char* name = MakeModuleClassName("COSXActionTarget");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name).rfind("COSXActionTarget_0x", 0), 0u);
    EXPECT_EQ(MakeModuleClassName(nullptr), nullptr);
    Native::RuntimeClass const built = GetModuleClass("COSXActionTarget", nullptr);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(GetModuleClass("COSXActionTarget", nullptr), built);
    EXPECT_EQ(FindClass(name), built);
    EXPECT_EQ(AllocateClass(name, nullptr), nullptr); // the name is taken
    delete[] name;
    EXPECT_EQ(FindClass(nullptr), nullptr);
    EXPECT_FALSE(IsModifierKeyDown(2)); // no back end
    EXPECT_FALSE(IsMouseButtonDown(0));
}

TEST(GUIUtilities, AnActionTargetIsAnInstanceOfTheModuleClassAndRunsItsCommand)
{
    int runs = 0;
    Vesk::TestSupport::CFunctionCommand command([&] { ++runs; });
    std::unique_ptr<Native::CActionTarget> target(Native::CActionTarget::Create(&command));
    ASSERT_NE(target, nullptr);
    char* name = MakeModuleClassName("COSXActionTarget");
    EXPECT_EQ(target->GetClass(), FindClass(name));
    delete[] name;
    target->OnAction(nullptr);
    target->SetCommand(nullptr);
    target->OnAction(nullptr);
    EXPECT_EQ(runs, 1);
}

TEST(GUIUtilities, FlippedClassesAreOnePerSuperclassUnderTheModulesName)
{
    using namespace Vesk;
    char* base = GUI::MakeModuleClassName("OSXGUIUtils_Flipped");
    const std::string expected = std::string(base) + "_NSScrollView";
    delete[] base;
    Platform::ObjC::Class scroll = GUI::GetFlippedClass("NSScrollView");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(Platform::ObjC::GetClassName(scroll), expected);
    EXPECT_EQ(GUI::GetFlippedClass("NSScrollView"), scroll);
    EXPECT_NE(GUI::GetFlippedClass("NSClipView"), scroll);
    EXPECT_EQ(GUI::GetFlippedClass(nullptr), nullptr);
}

// Menus made on a skin's pre-parse thread and on the main thread ask for the same module class at
// once: every caller must get the one class registered under the name, none a stray copy.
TEST(GUIUtilities, ThreadsAskingForANewModuleClassAtOnceAllGetTheRegisteredOne)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    for (int round = 0; round < kRounds; ++round) {
        const std::string base = "CRacedTarget" + std::to_string(round);
        std::vector<Native::RuntimeClass> got(kThreads, nullptr);
        std::latch start(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                got[static_cast<size_t>(t)] = GetModuleClass(base.c_str(), nullptr);
            });
        for (std::thread& thread : threads)
            thread.join();
        char* name = MakeModuleClassName(base.c_str());
        Native::RuntimeClass const registered = FindClass(name);
        delete[] name;
        ASSERT_NE(registered, nullptr);
        for (int t = 0; t < kThreads; ++t)
            ASSERT_EQ(got[static_cast<size_t>(t)], registered) << "round " << round << ", thread " << t;
    }
}

TEST(GUIUtilities, TheMenuItemTargetReportsIndexesOfItsMenu)
{
    using namespace Vesk;
    struct CRecorder : Core::TIArgCommand<int> {
        void Execute(int index) override { heard += std::to_string(index) + ";"; }
        std::string heard;
    } recorder;
    GUI::Native::CNativeMenu menu("m");
    (void)menu.AddItem({});
    (void)menu.AddItem({});
    std::unique_ptr<GUI::Native::CMenuItemTarget> target(GUI::Native::CMenuItemTarget::Create(&recorder, nullptr));
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(std::string(Platform::ObjC::GetClassName(target->GetClass())).rfind("CPopupMenu_CMenuItemTarget_0x", 0), 0u);
    target->MenuItemSelected(1); // no menu yet: nothing
    target->SetMenu(&menu);
    target->MenuItemSelected(1);
    target->MenuItemSelected(2); // outside the menu
    target->MenuItemSelected(0);
    EXPECT_EQ(recorder.heard, "1;0;");
}

TEST(GUIUtilities, AWindowObjectMakesSureWindowsMayShow)
{
    using namespace Vesk::GUI;
    EXPECT_FALSE(SetActivationPolicy(3));
    EXPECT_FALSE(SetActivationPolicy(-1));
    CGenericWindow window; // runs the check, once per process
    EXPECT_NE(GetActivationPolicy(), kActivationPolicyProhibited);
    ASSERT_TRUE(SetActivationPolicy(kActivationPolicyRegular));
    EXPECT_EQ(GetActivationPolicy(), kActivationPolicyRegular);
}

TEST(GUIUtilities, ThePointerFollowsPostedMouseEventsInScreenCoordinates)
{
    Native::COffscreenBackend backend;
    EXPECT_EQ(GetMousePosition().x, 0); // no back end
    SetNativeBackend(&backend);
    Native::NativeWindowId const window = backend.CreateWindow(200, 100, "pointer");
    backend.MoveWindow(window, 30, 40);
    struct Case {
        double locationX;
        double locationY;
        int x;
        int y;
    } const cases[] = {{0, 99, 30, 40}, {10.5, 0, 40, 139}, {199, 50, 229, 89}};
    for (auto const& c : cases) {
        Native::NativeEvent moved;
        moved.type = Native::ENativeEventType::MouseMoved;
        moved.window = window;
        moved.locationX = c.locationX;
        moved.locationY = c.locationY;
        backend.PostEvent(moved);
        backend.GetEventSource().DispatchPendingEvents();
        EXPECT_EQ(GetMousePosition().x, c.x) << c.locationX;
        EXPECT_EQ(GetMousePosition().y, c.y) << c.locationY;
    }
    SetNativeBackend(nullptr);
}

TEST(GUIUtilities, TheCurrentCursorIsRetainedWhileItIsCurrentAndShownOnce)
{
    Native::COffscreenBackend backend;
    SetNativeBackend(&backend);
    Native::CNativeCursor* first = GetStandardCursor(12);
    Native::CNativeCursor* second = GetStandardCursor(1);
    SetCursor(first);
    EXPECT_EQ(GetCurrentCursor(), first);
    EXPECT_EQ(backend.GetShownCursor(), first);
    EXPECT_EQ(first->GetRetainCount(), 2);
    SetCursor(first); // current already: no second retain
    SetCursor(nullptr);
    EXPECT_EQ(first->GetRetainCount(), 2);
    EXPECT_EQ(GetCurrentCursor(), first);
    SetCursor(second);
    EXPECT_EQ(first->GetRetainCount(), 1);
    EXPECT_EQ(backend.GetShownCursor(), second);
    first->Release();
    second->Release(); // the toolkit keeps its own
    EXPECT_EQ(GetCurrentCursor()->GetRetainCount(), 1);
    SetNativeBackend(nullptr);
}
