// The toolkit's own dialogs on the offscreen back end: the drop-down choice answered by Ok,
// Cancel, Escape and the close button (also when the dialog is used again), the progress dialog's
// cancel command, and the error report's list size, Copy and Close. The error report is written
// as "error-report-dialog.png" next to the test binary for a person to look at.
#include "framework/core/system/CClipboard.h"
#include "framework/graphics/CFontDescription.h"
#include "framework/graphics/CSharedFont.h"
#include "framework/graphics/Fonts.h"
#include "framework/gui/dialogs/CDropDownDialog.h"
#include "framework/gui/dialogs/CErrorReportDialog.h"
#include "framework/gui/dialogs/CMiniProgressDialog.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeMenu.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/KeyTranslation.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/gui/WindowPixels.h"
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using namespace Vesk;
using namespace Vesk::GUI::Dialogs;
using GUI::Native::CNativeLoop;
using GUI::Native::CNativeWindow;

namespace {

constexpr uint32_t kEscapeKeysym = 0xff1b;

// The handle is cast and dereferenced without a test, so the window must be created when this is
// called. A caller that may have closed the window asks IsCreated() first, as PressEscape does.
CNativeWindow& NativeOf(GUI::CWindowBase& window)
{
    return *static_cast<CNativeWindow*>(window.GetNativeHandle());
}

// A press and release of Escape sent to the window, as the back end sends them.
void PressEscape(GUI::CWindowBase& window)
{
    for (bool press : {true, false}) {
        GUI::Native::NativeEvent event;
        GUI::Native::TranslateKey(event, kEscapeKeysym, 0, press);
        // The press alone may already close the dialog, so the release goes out only while a
        // native window is still there to receive it.
        if (window.IsCreated())
            (void)NativeOf(window).SendEvent(event);
    }
}

// Runs the main loop until its queue is empty, for ten seconds at most, then makes one more pass
// without waiting. Tests call it after the dialog's window is gone, so that work still queued runs
// now and not during the next case. A timeout is not reported, as both results are dropped.
void DrainLoop()
{
    CNativeLoop& loop = CNativeLoop::Main();
    (void)loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, std::chrono::seconds(10));
    (void)loop.RunOnce(std::chrono::milliseconds(0));
}

// The right edge of a widget in its parent.
int RightOf(GUI::IWidget& widget)
{
    return widget.GetPosition().x + widget.GetSize().width;
}

} // namespace

// One dialog object goes through every case, so a result, selection or window state left over from
// an earlier run would show up as a failure in a later one.
TEST(DropDownDialog, AnswersOkCancelAndEscapeOnEveryRun)
{
    CDropDownDialog dialog;
    dialog.SetMessage("Choose the plug-in to load:");
    for (const char* item : {"Reverb", "Delay", "Chorus"})
        dialog.AddItem(item);
    // 7 is an index no case expects. It shows that Run writes the index even when it returns
    // false: here it becomes -1.
    int index = 7;
    EXPECT_FALSE(dialog.Run(&index)); // not created: at once
    EXPECT_EQ(index, -1);

    // `answer` acts on the dialog while Run is waiting; `ok` is the expected return value of Run
    // and `index` the value it must store.
    struct Case {
        const char* name;
        std::function<void(CDropDownDialog&)> answer;
        bool ok;
        int index;
    };
    // The order matters: Escape must give -1 although the run before it stored 1, and Ok without a
    // choice must give 0 although the run before it ended on item 2.
    const Case cases[] = {
        {"Ok after choosing the second",
         [](CDropDownDialog& d) {
             (void)d.GetList().GetNativeMenu()->ChooseItem(1);
             d.GetOkButton().Click();
         },
         true, 1},
        {"Escape after an earlier Ok", [](CDropDownDialog& d) { PressEscape(d); }, false, -1},
        {"Cancel shows the index at that moment",
         [](CDropDownDialog& d) {
             (void)d.GetList().GetNativeMenu()->ChooseItem(2);
             // Cancel returns false but still reports the chosen item, 2, whereas Escape and the
             // close button report -1.
             d.GetCancelButton().Click();
         },
         false, 2},
        {"Ok on the first item", [](CDropDownDialog& d) { d.GetOkButton().Click(); }, true, 0},
        {"the close button", [](CDropDownDialog& d) { (void)NativeOf(d).PerformClose(); }, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each run ends with the native window destroyed, so it has to be created again. The three
        // items belong to the dialog and outlast the window: the count stays 3, and the selection
        // starts again at 0.
        ASSERT_TRUE(dialog.CreateNative(nullptr));
        EXPECT_EQ(dialog.GetList().GetItemCount(), 3);
        EXPECT_EQ(dialog.GetList().GetSelectedIndex(), 0);
        EXPECT_TRUE(dialog.GetOkButton().IsDefault());
        EXPECT_STREQ(dialog.GetOkButton().GetText(), "Ok");
        EXPECT_STREQ(dialog.GetCancelButton().GetText(), "Cancel");
        // Run does not return until the dialog is answered, so the answer is queued beforehand, in
        // the modal mode so that the loop inside Run picks it up. The references it captures stay
        // valid because it runs within this iteration.
        CNativeLoop::Main().Post([&] { c.answer(dialog); }, GUI::Native::kModalPanelRunLoopMode);
        index = 7;
        EXPECT_EQ(dialog.Run(&index), c.ok);
        EXPECT_EQ(index, c.index);
        EXPECT_FALSE(dialog.IsCreated());
        DrainLoop();
    }
}

TEST(DropDownDialog, LaysOutTheListFullWidthWithTheButtonsAtTheRight)
{
    CDropDownDialog dialog;
    dialog.SetMessage("Choose the plug-in to load from this shell:");
    dialog.AddItem("Reverb");
    ASSERT_TRUE(dialog.CreateNative(nullptr));
    // The width comes from the dialog's own layout, so the edges below are checked relative to it:
    // margins of 20 on both sides, and Ok to the left of Cancel with a gap of 10.
    const int width = dialog.GetSize().width;
    EXPECT_EQ(dialog.GetContent()->GetSize().width, width);
    EXPECT_EQ(dialog.GetList().GetPosition().x, 20);
    EXPECT_EQ(RightOf(dialog.GetList()), width - 20);
    EXPECT_EQ(RightOf(dialog.GetCancelButton()), width - 20);
    EXPECT_EQ(RightOf(dialog.GetOkButton()) + 10, dialog.GetCancelButton().GetPosition().x);
    EXPECT_EQ(RightOf(dialog.GetCancelButton()) > 0, true);
    dialog.Destroy();
    DrainLoop();
}

TEST(ProgressDialog, TheCancelCommandRunsOnceOnlyForTheUser)
{
    struct Case {
        const char* name;
        std::function<void(CMiniProgressDialog&)> act;
        int runs;
    };
    const Case cases[] = {
        {"Cancel pressed twice",
         [](CMiniProgressDialog& d) {
             // The second click must find the command already used up, so the count stays at 1.
             d.GetCancelButton().Click();
             d.GetCancelButton().Click();
         },
         1},
        {"Cancel, then the close button",
         [](CMiniProgressDialog& d) {
             // The close that follows goes through the native handle, so it relies on the window
             // still existing after this click.
             d.GetCancelButton().Click();
             (void)NativeOf(d).PerformClose();
         },
         1},
        {"the close button", [](CMiniProgressDialog& d) { (void)NativeOf(d).PerformClose(); }, 1},
        {"the owner's destroy when the work is done", [](CMiniProgressDialog& d) { d.Destroy(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the dialog, so it outlives the dialog and the command that refers to it.
        int runs = 0;
        CMiniProgressDialog dialog;
        dialog.SetMessage("Scanning plug-ins...");
        dialog.SetCancelCommand(new TestSupport::CFunctionCommand([&] { ++runs; }), true);
        ASSERT_TRUE(dialog.CreateNative(nullptr));
        EXPECT_TRUE(dialog.GetCancelButton().IsCreated());
        EXPECT_TRUE(dialog.GetCancelButton().IsDefault());
        EXPECT_TRUE(dialog.IsCreated());
        c.act(dialog);
        EXPECT_EQ(runs, c.runs);
        // In the last case this is a second Destroy, which must be harmless. In every case it must
        // leave the count as it was.
        dialog.Destroy();
        EXPECT_EQ(runs, c.runs);
        DrainLoop();
    }
}

TEST(ProgressDialog, WithoutACancelCommandShowsTheMessageOnly)
{
    CMiniProgressDialog dialog;
    dialog.SetMessage("Scanning plug-ins...");
    ASSERT_TRUE(dialog.CreateNative(nullptr));
    // The button object can be reached even without a command, but it gets no native widget.
    EXPECT_FALSE(dialog.GetCancelButton().IsCreated());
    EXPECT_EQ(dialog.GetStyleFlags(), 0x31);
    EXPECT_EQ(dialog.GetMessageWidget().GetSize().width, 450);
    EXPECT_EQ(dialog.GetSize().width, 450 + 2 * 5);
    EXPECT_GT(dialog.GetMessageWidget().GetSize().height, 0);
    EXPECT_EQ(dialog.GetLevel(), GUI::CWindowBase::kTopLevel);
    (void)NativeOf(dialog).PerformClose(); // runs no command
    EXPECT_FALSE(dialog.IsCreated());
    DrainLoop();
}

TEST(ErrorReport, TheListIsAsHighAsItsLines)
{
    Graphics::CFontDescription description;
    description.SetFaceName("sans-serif");
    description.SetSize(12, 1);
    Graphics::CSharedFont font(Graphics::GetFontManager(), description);
    CLogTextDrawer drawer(font);
    EXPECT_EQ(drawer.GetSize().width, 10);
    EXPECT_EQ(drawer.GetSize().height, 10);
    // A null line is ignored: the height stays at the 10 of an empty list.
    drawer.AddLine(nullptr);
    EXPECT_EQ(drawer.GetSize().height, 10);
    for (int i = 0; i < 10; ++i)
        drawer.AddLine("missing: Reverb.so");
    // Ten lines add 180 to the empty height of 10, which is 18 for each line.
    EXPECT_EQ(drawer.GetSize().height, 190);
    EXPECT_GT(drawer.GetSize().width, 10);
    drawer.AddLine("a much longer line that makes the list wider than before");
    EXPECT_GT(drawer.GetSize().width, 150);
}

TEST(ErrorReport, CopyPutsEveryLineOnTheClipboardAndCloseDestroys)
{
    CErrorReportDialog dialog;
    dialog.SetMessage("These plug-ins could not be found:");
    dialog.AddLine("a");
    dialog.AddLine("b");
    ASSERT_TRUE(dialog.CreateNative(nullptr));
    EXPECT_EQ(dialog.GetStyleFlags(), 0xb1);
    EXPECT_TRUE(dialog.GetCloseButton().IsDefault());
    EXPECT_EQ(dialog.GetScrollPane().GetContent(), &dialog.GetLogAdapter());
    dialog.GetCopyButton().Click();
    char* text = nullptr;
    ASSERT_TRUE(System::GetText(&text));
    // Every line ends with a newline, the last one included. The caller owns the returned buffer
    // and frees it with delete[].
    EXPECT_STREQ(text, "a\nb\n");
    delete[] text;
    dialog.GetCloseButton().Click();
    EXPECT_FALSE(dialog.IsCreated());
    // Closing also empties the list of lines, so a dialog used again starts without the old ones.
    EXPECT_TRUE(dialog.GetLogDrawer().GetLines().empty());
    DrainLoop();
}

TEST(ErrorReport, LaysOutAndPaintsTheReport)
{
    CErrorReportDialog dialog;
    dialog.SetMessage("These plug-ins could not be found:");
    for (const char* line : {"/usr/lib/vst3/Reverb.vst3", "/usr/lib/vst3/Delay.vst3", "/usr/lib/lv2/Chorus.so"})
        dialog.AddLine(line);
    ASSERT_TRUE(dialog.CreateNative(nullptr));
    // The edges checked below follow from this size and a margin of 10: 500 - 10 = 490 across and
    // 300 - 10 = 290 down.
    EXPECT_EQ(dialog.GetSize().width, 500);
    EXPECT_EQ(dialog.GetSize().height, 300);
    GUI::IWidget& pane = dialog.GetScrollPane();
    EXPECT_EQ(pane.GetPosition().x, 10);
    EXPECT_EQ(RightOf(pane), 490);
    EXPECT_EQ(RightOf(dialog.GetCloseButton()), 490);
    EXPECT_EQ(dialog.GetCloseButton().GetPosition().y + dialog.GetCloseButton().GetSize().height, 290);
    // Copy ends exactly where Close begins; there is no gap between the two.
    EXPECT_EQ(RightOf(dialog.GetCopyButton()), dialog.GetCloseButton().GetPosition().x);
    // Paints at once, so that the picture written next holds the finished dialog.
    dialog.UpdateNow();
    EXPECT_TRUE(TestSupport::WriteWindowPNG(dialog, "error-report-dialog.png"));

    // The layout follows the window's size.
    dialog.SetSize({640, 360});
    EXPECT_EQ(dialog.GetContent()->GetSize().width, 640);
    // The same margin of 10 holds at the new size: 640 - 10 = 630 and 360 - 10 = 350.
    EXPECT_EQ(RightOf(pane), 630);
    EXPECT_EQ(dialog.GetCloseButton().GetPosition().y + dialog.GetCloseButton().GetSize().height, 350);
    EXPECT_FALSE(dialog.GetScrollPane().IsVerticalScrollerShown());

    // A long list scrolls inside the pane.
    for (int i = 0; i < 40; ++i)
        dialog.AddLine("/usr/lib/vst3/Missing.vst3");
    // The lines were added while the window was open, 43 in all with the first three. The pane
    // shows its scroller without another layout call and keeps its right edge.
    EXPECT_TRUE(dialog.GetScrollPane().IsVerticalScrollerShown());
    EXPECT_EQ(RightOf(pane), 630);
    dialog.Destroy();
    DrainLoop();
}
