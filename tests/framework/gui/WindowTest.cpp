// The window's life over the native window: stored properties applied at creation, a user close
// (or only hiding), Escape, owned windows destroyed with their owner, the order of the events on
// resize and move, modal runs, widgets made in the window, refused creation.
#include "framework/core/events/ICommand.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/windows/CFrameWindow.h"
#include "framework/gui/windows/CGenericWindow.h"
#include "framework/gui/windows/CWindow.h"
#include "framework/gui/windows/WindowStyle.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/gui/CFilledWidget.h"
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Vesk;
using namespace Vesk::GUI;
using Native::CNativeLoop;
using Native::CNativeWindow;

namespace {

// Attached to the window's input event provider. Its text is also the string the other listeners
// of CTestWindow append to, so one comparison checks the order across both kinds of event.
class CWindowEventLog : public Core::TIArgCommand<const IEvent&> {
public:
    // The event itself is ignored: the tests check how many such events come and where they fall
    // among the others, not which ones they are.
    void Execute(const IEvent&) override { text += "window;"; }
    std::string text;
};

// A window that records its events in one log, in the order they fire.
class CTestWindow : public CWindow {
public:
    // Every listener is attached before a native window exists, so the first creation is logged as
    // well.
    CTestWindow()
    {
        Listen(GetCreatedEvent(), "created;");
        Listen(GetDestroyEvent(), "destroy;");
        Listen(GetCloseEvent(), "closed;");
        Listen(GetSizeChangedEvent(), "size;");
        Listen(GetFrameChangedEvent(), "frame;");
        Listen(GetShowChangedEvent(), "shown;");
        GetInputEventProvider().AddListenerRef(m_windowLog);
    }
    bool CreateNative(CNativeWindow* parent) override { return CreateNativeWindow(parent); }
    // The flag is tested first: with accept false the base class's OnCreating is not called at
    // all.
    bool OnCreating(const IWindowCreateEvent& event) override { return accept && CWindow::OnCreating(event); }
    [[nodiscard]] CNativeWindow* Native() const { return GetNativeWindow(); }
    [[nodiscard]] std::string Log() const { return m_windowLog.text; }
    void ClearLog() { m_windowLog.text.clear(); }

    bool accept = true;

private:
    // The entry pointer is captured, not the text behind it, so it must stay valid as long as the
    // command does; the constructor passes string literals.
    void Listen(Core::IEventProvider& provider, const char* entry)
    {
        // The provider is handed a reference, so the command needs a fixed address. Holding it
        // through a unique_ptr gives it one even when the vector grows and moves its elements.
        m_commands.push_back(std::make_unique<TestSupport::CFunctionCommand>([this, entry] { m_windowLog.text += entry; }));
        provider.AddListenerRef(*m_commands.back());
    }
    std::vector<std::unique_ptr<TestSupport::CFunctionCommand>> m_commands;
    CWindowEventLog m_windowLog;
};

// Lets the main loop release what closed windows left behind.
void DrainLoop()
{
    // Runs the loop until its queue is empty, for ten seconds at most, then makes one more pass
    // without waiting. Both results are dropped, so a timeout here does not fail the calling test.
    CNativeLoop& loop = CNativeLoop::Main();
    (void)loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, std::chrono::seconds(10));
    (void)loop.RunOnce(std::chrono::milliseconds(0));
}

} // namespace

TEST(Window, StoredPropertiesAreAppliedAtCreation)
{
    // Everything down to the opacity is set while there is no native window; the getters are read
    // back only after creation.
    CTestWindow window;
    (void)window.SetPosition({30, 40});
    window.SetSize({200, 100});
    window.SetTitle("Mixer");
    // Deliberately out of range: the value reads back as 1.0 below.
    window.SetOpacity(2.0F);
    EXPECT_FALSE(window.IsCreated());
    // A null owner is refused here, while CreateNative accepts a null parent. The refusal leaves
    // the window able to be created by the next call.
    EXPECT_FALSE(window.CreateInWindow(nullptr));
    ASSERT_TRUE(window.CreateNative(nullptr));
    EXPECT_TRUE(window.IsCreated());
    EXPECT_EQ(window.GetPosition().x, 30);
    EXPECT_EQ(window.GetPosition().y, 40);
    EXPECT_EQ(window.GetSize().width, 200);
    EXPECT_EQ(window.GetSize().height, 100);
    EXPECT_STREQ(window.GetTitle(), "Mixer");
    EXPECT_FLOAT_EQ(window.GetOpacity(), 1.0F);
    EXPECT_TRUE(window.IsVisibleOnScreen());
    // The single entry also shows that neither the setters before creation nor applying their
    // values during it fired a frame, size or shown event.
    EXPECT_EQ(window.Log(), "created;");

    CTestWindow hidden;
    // Hiding before creation is remembered: the native window is made, but does not appear on the
    // screen.
    hidden.Show(false);
    ASSERT_TRUE(hidden.CreateNative(nullptr));
    EXPECT_FALSE(hidden.IsVisibleOnScreen());
}

TEST(Window, UserCloseClosesOrOnlyHides)
{
    // One row per setting: the exact log expected after the close button, and whether the native
    // window is still there.
    struct Case {
        bool hideOnClose;
        const char* log;
        bool createdAfter;
    };
    const Case cases[] = {
        {false, "closed;destroy;window;", false},
        {true, "shown;", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hideOnClose);
        CTestWindow window;
        window.SetHideOnClose(c.hideOnClose);
        ASSERT_TRUE(window.CreateNative(nullptr));
        // Drops the "created;" entry, so the rows list only what the close itself fires.
        window.ClearLog();
        // PerformClose answers whether the window really closed: true for the plain close, false
        // when it was only hidden.
        EXPECT_EQ(window.Native()->PerformClose(), !c.hideOnClose);
        EXPECT_EQ(window.Log(), c.log);
        EXPECT_EQ(window.IsCreated(), c.createdAfter);
        EXPECT_FALSE(window.IsVisibleOnScreen());
        // A closed window keeps its shown flag for the next creation.
        EXPECT_EQ(window.IsShown(), !c.hideOnClose);
    }
    DrainLoop();
}

TEST(Window, AClosedWindowCanBeCreatedAgain)
{
    CTestWindow window;
    ASSERT_TRUE(window.CreateNative(nullptr));
    window.Destroy();
    EXPECT_FALSE(window.IsCreated());
    ASSERT_TRUE(window.CreateNative(nullptr));
    // The listeners belong to the window object, not to its native window, so the second creation
    // is logged without attaching them again.
    EXPECT_EQ(window.Log(), "created;destroy;window;created;");
    DrainLoop();
}

TEST(Window, EscapeDestroysOnlyWithCloseOnEscape)
{
    CTestWindow window;
    ASSERT_TRUE(window.CreateNative(nullptr));
    // Without the setting the cancel is reported as not handled and the window stays.
    EXPECT_FALSE(window.Native()->CancelOperation());
    EXPECT_TRUE(window.IsCreated());
    // Set on a window that already exists; it takes effect for the very next cancel.
    window.SetCloseOnEscape(true);
    EXPECT_TRUE(window.Native()->CancelOperation());
    EXPECT_FALSE(window.IsCreated());
    // Escape is not a user close: closed does not fire.
    EXPECT_EQ(window.Log(), "created;destroy;window;");
    DrainLoop();
}

TEST(Window, AnOwnersCloseDestroysItsOwnedWindows)
{
    CTestWindow owner;
    CTestWindow owned;
    CTestWindow ownedByOwned;
    EXPECT_FALSE(owned.CreateInWindow(&owner)); // the owner has no native window yet
    ASSERT_TRUE(owner.CreateNative(nullptr));
    ASSERT_TRUE(owned.CreateInWindow(&owner));
    // Builds a chain of three, so that the close has to reach a window that the closed one does
    // not own directly.
    ASSERT_TRUE(ownedByOwned.CreateInWindow(&owned));
    EXPECT_EQ(owned.GetOwnerWindow(), owner.GetNativeHandle());
    // Each CTestWindow logs into its own string, which cannot show the order between windows;
    // these three commands write into a shared one.
    std::string order;
    TestSupport::CFunctionCommand ownerGone([&] { order += "owner;"; });
    TestSupport::CFunctionCommand ownedGone([&] { order += "owned;"; });
    TestSupport::CFunctionCommand innerGone([&] { order += "inner;"; });
    owner.GetDestroyEvent().AddListenerRef(ownerGone);
    owned.GetDestroyEvent().AddListenerRef(ownedGone);
    ownedByOwned.GetDestroyEvent().AddListenerRef(innerGone);
    EXPECT_TRUE(owner.Native()->PerformClose());
    EXPECT_FALSE(owned.IsCreated());
    EXPECT_FALSE(ownedByOwned.IsCreated());
    // The innermost window goes first: a window's destroy event fires after those of the windows
    // it owns.
    EXPECT_EQ(order, "inner;owned;owner;");
    // No "closed;" here: the user closed the owner, and the owned window was merely destroyed with
    // it.
    EXPECT_EQ(owned.Log(), "created;destroy;window;");
    DrainLoop();
}

TEST(Window, ResizeAndMoveFireInOrder)
{
    CTestWindow window;
    ASSERT_TRUE(window.CreateNative(nullptr));
    window.ClearLog();
    window.SetSize({300, 200});
    // A resize reports the frame before the size, and the window event last.
    EXPECT_EQ(window.Log(), "frame;size;window;");
    window.SetSize({300, 200});
    window.ClearLog();
    (void)window.SetPosition({5, 6});
    // Move is relative to the current position, unlike SetPosition: 5 + 10 gives 15 and 6 + 20
    // gives 26.
    window.Move({10, 20});
    // Two moves, each with a frame and a window event; no size entry, since the size stayed as it
    // was.
    EXPECT_EQ(window.Log(), "frame;window;frame;window;");
    EXPECT_EQ(window.GetPosition().x, 15);
    EXPECT_EQ(window.GetPosition().y, 26);
    EXPECT_EQ(window.GetSize().width, 300);
}

TEST(Window, RunModalReturnsOnStopModalOrClose)
{
    CNativeLoop& loop = CNativeLoop::Main();
    CTestWindow window;
    window.RunModal(); // no native window: returns at once
    window.StopModal();
    ASSERT_TRUE(window.CreateNative(nullptr));
    // Has to be queued beforehand, because RunModal does not return until the run ends; the loop
    // carries out the task inside the run.
    loop.Post([&] { window.StopModal(); });
    window.RunModal();
    EXPECT_TRUE(window.IsCreated());

    // A hide-on-close window's close button ends the run and keeps the window.
    window.SetHideOnClose(true);
    loop.Post([&] { (void)window.Native()->PerformClose(); });
    window.RunModal();
    EXPECT_TRUE(window.IsCreated());
    EXPECT_FALSE(window.IsShown());

    // A deferred modal run, ended by a close.
    window.SetHideOnClose(false);
    // Returns without blocking, unlike RunModal; the run starts once the loop below is turning.
    window.SetModal(true);
    (void)loop.AddTimer(
        0.0, [&] { window.Destroy(); }, Native::kModalPanelRunLoopMode);
    // The timer was added for the modal panel mode, so the window going away shows that a modal
    // run did begin.
    EXPECT_TRUE(loop.RunUntil([&] { return !window.IsCreated(); }, std::chrono::seconds(10)));
    DrainLoop();
}

TEST(Window, WidgetsAreMadeInTheWindowAndGoWithIt)
{
    CTestWindow window;
    TestSupport::CFilledWidget widget;
    widget.SetSize({50, 20});
    // Refused because the window has no native window yet; the same call succeeds after
    // CreateNative.
    EXPECT_FALSE(widget.CreateInWindow(&window));
    window.SetSize({100, 100});
    ASSERT_TRUE(window.CreateNative(nullptr));
    ASSERT_TRUE(widget.CreateInWindow(&window));
    EXPECT_EQ(widget.GetOwnerWindow(), window.GetNativeHandle());
    window.Destroy();
    // Only the widget's native side is gone. The widget object is a local of this test and
    // outlives the call.
    EXPECT_FALSE(widget.IsCreated());
    DrainLoop();
}

// A widget made in a window is its content: the window takes the widget's size and follows it,
// and forgets a widget deleted before it.
TEST(Window, AWidgetMadeInTheWindowSizesIt)
{
    CTestWindow window;
    ASSERT_TRUE(window.CreateNative(nullptr));
    // Held by a unique_ptr so that it can be deleted while the window still exists.
    auto widget = std::make_unique<TestSupport::CFilledWidget>();
    (void)widget->SetPosition({15, 25});
    widget->SetSize({140, 60});
    ASSERT_TRUE(widget->CreateInWindow(&window));
    EXPECT_EQ(window.GetContent(), widget.get());
    // The position (15, 25) set before is given up: as the content, the widget sits at the
    // window's origin.
    EXPECT_EQ(widget->GetPosition().x, 0);
    EXPECT_EQ(widget->GetPosition().y, 0);
    const Native::NativeRect frame = window.Native()->GetContentView()->GetFrame();
    EXPECT_EQ(frame.width, 140);
    EXPECT_EQ(frame.height, 60);
    widget->SetSize({180, 90});
    EXPECT_EQ(window.GetSize().width, 180);
    EXPECT_EQ(window.GetSize().height, 90);
    widget.reset();
    // The window drops its pointer when the widget is deleted, so the resize that follows has no
    // content to reach.
    EXPECT_EQ(window.GetContent(), nullptr);
    window.SetSize({70, 30});
    EXPECT_EQ(window.GetSize().width, 70);
    DrainLoop();
}

TEST(Window, ARefusedCreationLeavesNoNativeWindow)
{
    CTestWindow window;
    window.accept = false;
    EXPECT_FALSE(window.CreateNative(nullptr));
    EXPECT_FALSE(window.IsCreated());
    // Creation was refused, so "created;" is missing, yet the destroy event still fires. A destroy
    // listener must not assume that a created event came before it.
    EXPECT_EQ(window.Log(), "destroy;window;");
    DrainLoop();
}

TEST(Window, DeletingTheObjectClosesQuietly)
{
    auto window = std::make_unique<CTestWindow>();
    ASSERT_TRUE(window->CreateNative(nullptr));
    bool deleted = false;
    // The flag lives in the test because the window's own log is deleted together with the window.
    TestSupport::CFunctionCommand onDeleted([&] { deleted = true; });
    window->GetDeletedEvent().AddListenerRef(onDeleted);
    window.reset();
    EXPECT_TRUE(deleted);
    DrainLoop();
}

TEST(Window, ReadyMadeWindowsTakeTheirFlagsAndLevels)
{
    // The unique_ptr makes a row movable but not copyable, which is why the loop below takes the
    // rows by reference.
    struct Case {
        const char* name;
        std::unique_ptr<CWindow> window;
        int flags;
        int level;
    };
    // The flags add up: kTitled alone reads 0x20, and with kPanel it reads 0x60, so kPanel
    // contributes 0x40. The panel row is also the one that starts at the floating level.
    Case cases[] = {
        {"frame", std::make_unique<CFrameWindow>(), 0x33, CWindowBase::kNormalLevel},
        {"generic", std::make_unique<CGenericWindow>(WindowStyle::kTitled), 0x20, CWindowBase::kNormalLevel},
        {"panel", std::make_unique<CGenericWindow>(WindowStyle::kPanel | WindowStyle::kTitled), 0x60,
         CWindowBase::kFloatingLevel},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.window->CreateNative(nullptr));
        EXPECT_EQ(c.window->GetStyleFlags(), c.flags);
        EXPECT_EQ(c.window->GetLevel(), c.level);
        c.window->ShowOnTop();
        // Whatever level the window started with, normal or floating, ShowOnTop replaces it with
        // the top level.
        EXPECT_EQ(c.window->GetLevel(), CWindowBase::kTopLevel);
        EXPECT_TRUE(c.window->HasFocus());
    }
}

TEST(Window, AnOwnedWindowRisesToItsOwnersLevel)
{
    CGenericWindow panel(WindowStyle::kPanel);
    CFrameWindow owned;
    ASSERT_TRUE(panel.CreateNative(nullptr));
    ASSERT_TRUE(owned.CreateInWindow(&panel));
    // A frame window on its own gets the normal level, as the table in the test above shows; here
    // the level comes from the owning panel.
    EXPECT_EQ(owned.GetLevel(), CWindowBase::kFloatingLevel);
    panel.Destroy();
    EXPECT_FALSE(owned.IsCreated());
    DrainLoop();
}

TEST(Window, TheWindowFollowsItsContentWidget)
{
    CTestWindow window;
    auto* content = new TestSupport::CFilledWidget;
    content->SetSize({120, 80});
    // The true hands ownership to the window, so the test never deletes the widget. The widget
    // gets no native side until the window is created.
    window.SetContent(content, true);
    EXPECT_FALSE(content->IsCreated());
    (void)window.SetPosition({10, 20});
    ASSERT_TRUE(window.CreateNative(nullptr));
    EXPECT_TRUE(content->IsCreated());
    EXPECT_EQ(window.GetContent(), content);
    // The window was given no size of its own; 120 x 80 comes from the content.
    EXPECT_EQ(window.GetSize().width, 120);
    EXPECT_EQ(window.GetSize().height, 80);
    window.ClearLog();
    content->SetSize({150, 90});
    EXPECT_EQ(window.GetSize().width, 150);
    EXPECT_EQ(window.GetSize().height, 90);
    EXPECT_EQ(window.GetPosition().y, 20); // top edge kept
    EXPECT_EQ(window.Log(), "frame;size;window;");

    // A replaced owned content is deleted; an unowned one is left to its owner.
    TestSupport::CFilledWidget other;
    other.SetSize({40, 30});
    // The first widget is deleted by this call, so the content pointer must not be used after it.
    window.SetContent(&other, false);
    EXPECT_EQ(window.GetSize().width, 40);
    // Detaches the widget: its later change to 60 no longer reaches the window, which keeps the
    // width of 40.
    window.SetContent(nullptr, false);
    other.SetSize({60, 30});
    EXPECT_EQ(window.GetSize().width, 40);
    DrainLoop();
}
