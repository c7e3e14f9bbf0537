// The plug-in editor window on the offscreen back end: its title, the editor opened in its content
// view and followed in size, idle time, Escape closing only the native window, and the keys the
// editor leaves reaching the owner widget.
#include "audio/pluginhost/common/CPluginEditorWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "framework/core/datamodel/CObjectInfo.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/COffscreenBackend.h"
#include "framework/gui/native/KeyTranslation.h"
#include "tests/audio/pluginhost/common/FakePluginEditor.h"
#include "tests/support/gui/CFilledWidget.h"

namespace {

using namespace Vesk;
using Audio::PluginHost::CPluginEditorWindow;
using TestSupport::CFakeEditor;

constexpr uint32_t kEscapeKeysym = 0xff1b;
constexpr uint32_t kKeysymA = 0x61;

// Counts the keys that reach it.
class CKeyCountingTarget : public GUI::IKeyboardTarget {
public:
    void OnKeyDown(const GUI::IKeyEvent&) override { ++downs; }
    void OnKeyUp(const GUI::IKeyEvent&) override { ++ups; }
    void OnKeyChar(const GUI::IKeyEvent&) override {}
    // Accepts whatever is offered, so a key missing from the counts was not delivered, and not
    // turned down here.
    bool AcceptsKey(const GUI::IKeyEvent&) override { return true; }
    void OnFocusGained(const GUI::IEvent&) override {}
    void OnFocusLost(const GUI::IEvent&) override {}
    int downs = 0;
    int ups = 0;
};

// An owner widget whose keyboard target is open to the test, to count the keys an editor window
// passes on.
class CKeyOwnerWidget : public TestSupport::CFilledWidget {
public:
    GUI::IKeyboardTarget* GetKeyboardTarget() override { return &keys; }
    CKeyCountingTarget keys;
};

class PluginEditorWindowTest : public testing::Test {
protected:
    // The result belongs to the current native window. Ask again after a close or a new editor
    // instead of keeping the pointer.
    GUI::Native::CNativeWindow* Native(CPluginEditorWindow& window)
    {
        return static_cast<GUI::Native::CNativeWindow*>(window.GetNativeHandle());
    }
    // The key enters as an event at the native window, so a test covers the way from there to the
    // Escape handling or to the owner widget. The window must be created, since the pointer is
    // used unchecked.
    void Key(CPluginEditorWindow& window, uint32_t keysym, bool press)
    {
        GUI::Native::NativeEvent event;
        GUI::Native::TranslateKey(event, keysym, 0, press);
        (void)Native(window)->SendEvent(event);
    }
    // Reads the title the back end holds, so a title that changed only in the window object would
    // be noticed.
    std::string BackendTitle(CPluginEditorWindow& window) { return m_backend.GetWindowTitle(Native(window)->GetBackendWindow()); }

    GUI::Native::CNativeLoop& m_loop = GUI::Native::CNativeLoop::Main();
    GUI::Native::COffscreenBackend m_backend;
    GUI::Native::CBackendWindows m_windows{m_backend, m_loop};
};

TEST_F(PluginEditorWindowTest, TitleIsPrefixNameAndSuffixAndReadsLoadingWhileTheEditorOpens)
{
    DataModel::CObjectInfo info;
    info.SetName("ZamComp");
    struct Case {
        const char* name;
        const DataModel::IConstObjectInfo* info;
        const char* prefix;
        const char* suffix;
        const char* title;
    };
    // Prefix and suffix are joined to the name as they are: "Strip 1 / " + "ZamComp" + " (VST3)".
    // Any space has to be part of the affix. Without product info the name is "Plug-In".
    const Case cases[] = {
        {"name alone", &info, "", "", "ZamComp"},
        {"affixes without separators", &info, "Strip 1 / ", " (VST3)", "Strip 1 / ZamComp (VST3)"},
        {"no product info", nullptr, "<", ">", "<Plug-In>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeEditor editor;
        CPluginEditorWindow window;
        // The fake editor looks at the watched window while it is being opened. That is the one
        // moment at which "Loading..." can be seen, because SetEditor has set the final title by
        // the time it returns.
        editor.Watch(&window);
        window.SetTitleAffixes(c.prefix, c.suffix);
        ASSERT_TRUE(window.SetEditor(&editor, c.info, nullptr));
        EXPECT_EQ(editor.titleWhileOpening, "Loading...");
        EXPECT_STREQ(window.GetTitle(), c.title);
        EXPECT_EQ(BackendTitle(window), c.title);
    }
    CFakeEditor editor;
    CPluginEditorWindow window;
    ASSERT_TRUE(window.SetEditor(&editor, &info, nullptr));
    // A prefix set after the editor has opened changes the title at once.
    window.SetTitlePrefix("A: ");
    EXPECT_STREQ(window.GetTitle(), "A: ZamComp");
}

TEST_F(PluginEditorWindowTest, OpensTheEditorInItsContentViewAndFollowsTheEditorsSize)
{
    CFakeEditor editor;
    CPluginEditorWindow window;
    ASSERT_TRUE(window.SetEditor(&editor, nullptr, nullptr));
    ASSERT_EQ(editor.parents.size(), 1u);
    EXPECT_EQ(editor.parents[0], Native(window)->GetContentView()) << "the offscreen back end has no X11 window id";
    EXPECT_EQ(window.GetSize().width, 320);
    EXPECT_EQ(window.GetSize().height, 200);
    // The size follows from editor to window: the editor resizes itself, and both the window and
    // its content view must take the new size.
    editor.Resize(500, 260);
    EXPECT_EQ(window.GetSize().width, 500);
    EXPECT_EQ(window.GetSize().height, 260);
    EXPECT_EQ(Native(window)->GetContentView()->GetFrame().width, 500);
    // The loop stops as soon as two idle calls have come; the 20 seconds are only the limit after
    // which the test fails.
    EXPECT_TRUE(m_loop.RunUntil([&] { return editor.idles >= 2; }, std::chrono::seconds(20))) << "idle every 50 ms";
}

// The program's own skinned editor does nothing with idle time: its window keeps no timer that
// wakes the program 20 times a second for it.
TEST_F(PluginEditorWindowTest, AnEditorThatWantsNoIdleTimeGetsNone)
{
    CFakeEditor editor;
    editor.wantsIdle = false;
    CFakeEditor hosted;
    CPluginEditorWindow window;
    CPluginEditorWindow other;
    ASSERT_TRUE(window.SetEditor(&editor, nullptr, nullptr));
    ASSERT_TRUE(other.SetEditor(&hosted, nullptr, nullptr));
    // The second window serves as the clock. Three idle calls to its editor prove that the loop
    // has served timers for long enough, so the zero for the first editor means something.
    EXPECT_TRUE(m_loop.RunUntil([&] { return hosted.idles >= 3; }, std::chrono::seconds(20)));
    EXPECT_EQ(editor.idles, 0);
}

TEST_F(PluginEditorWindowTest, EscapeClosesOnlyTheNativeWindowAndTheEditorShowsAgainInTheNext)
{
    CFakeEditor editor;
    CFakeEditor next;
    CPluginEditorWindow window;
    // Shown before there is an editor or a native window: the wish is remembered and applies to
    // the windows created later.
    window.Show(true);
    ASSERT_TRUE(window.SetEditor(&editor, nullptr, nullptr));
    Key(window, kEscapeKeysym, true);
    EXPECT_FALSE(window.IsCreated());
    EXPECT_EQ(editor.closes, 1);
    // Escape closes the editor but does not forget it, so the window still names it as its editor.
    EXPECT_EQ(window.GetEditor(), &editor);
    const int idles = editor.idles;
    (void)m_loop.RunOnce(std::chrono::milliseconds(120));
    EXPECT_EQ(editor.idles, idles) << "no idle time without a native window";

    // A new editor while shown: the old one is closed again, the window stays shown.
    ASSERT_TRUE(window.SetEditor(&next, nullptr, nullptr));
    EXPECT_TRUE(window.IsShown());
    EXPECT_EQ(next.parents.size(), 1u);
    EXPECT_EQ(editor.closes, 2) << "without a native window the replaced editor is closed directly";
    // Setting no editor returns false because nothing is open afterwards. It still closes the
    // current editor and destroys the native window.
    ASSERT_FALSE(window.SetEditor(nullptr, nullptr, nullptr));
    EXPECT_EQ(next.closes, 1);
    EXPECT_FALSE(window.IsCreated());

    // With the option off (the standalone main window), Escape is an ordinary key.
    CFakeEditor mainEditor;
    CPluginEditorWindow main;
    main.SetCloseOnEscape(false);
    ASSERT_TRUE(main.SetEditor(&mainEditor, nullptr, nullptr));
    Key(main, kEscapeKeysym, true);
    EXPECT_TRUE(main.IsCreated());
    EXPECT_EQ(mainEditor.closes, 0);
}

TEST_F(PluginEditorWindowTest, AnEditorThatDoesNotOpenLeavesNoNativeWindowButStaysSet)
{
    CFakeEditor editor;
    CPluginEditorWindow window;
    // The native window already exists when the editor is asked to open, as the "Loading..." title
    // shows. A refusal must therefore take it down again, which the back end's window count of 0
    // confirms.
    editor.opens = false;
    EXPECT_FALSE(window.SetEditor(&editor, nullptr, nullptr));
    EXPECT_FALSE(window.IsCreated());
    EXPECT_EQ(window.GetEditor(), &editor);
    EXPECT_EQ(m_backend.GetWindowCount(), 0u);
    const int idles = editor.idles;
    (void)m_loop.RunOnce(std::chrono::milliseconds(120));
    EXPECT_EQ(editor.idles, idles);
}

TEST_F(PluginEditorWindowTest, KeysTheEditorLeavesReachTheOwnerWidgetOnce)
{
    // The owner widget must itself be in a native window, so a separate host window is opened just
    // to hold it.
    CFakeEditor hostEditor;
    CPluginEditorWindow host;
    host.SetCloseOnEscape(false);
    ASSERT_TRUE(host.SetEditor(&hostEditor, nullptr, nullptr));
    CKeyOwnerWidget owner;
    owner.SetSize({10, 10});
    ASSERT_TRUE(owner.CreateIn(*Native(host)->GetContentView()));

    CFakeEditor editor;
    CPluginEditorWindow window(&owner);
    ASSERT_TRUE(window.SetEditor(&editor, nullptr, nullptr));
    Key(window, kKeysymA, true);
    Key(window, kKeysymA, false);
    // Exactly one press and one release: a key passed on along two ways would be counted twice.
    EXPECT_EQ(owner.keys.downs, 1);
    EXPECT_EQ(owner.keys.ups, 1);

    // A window without owner keeps its keys.
    CFakeEditor aloneEditor;
    CPluginEditorWindow alone;
    ASSERT_TRUE(alone.SetEditor(&aloneEditor, nullptr, nullptr));
    Key(alone, kKeysymA, true);
    EXPECT_EQ(owner.keys.downs, 1);
}

TEST_F(PluginEditorWindowTest, OpenEditorRefusesAParentWidgetWithoutWindowAfterClosingTheOldEditor)
{
    CFakeEditor first;
    CFakeEditor second;
    CPluginEditorWindow window;
    ASSERT_TRUE(window.SetEditor(&first, nullptr, nullptr));
    // This widget was not created in any window, so it has no native window to offer as a parent.
    TestSupport::CFilledWidget parent;
    EXPECT_FALSE(window.OpenEditor(&second, nullptr, &parent));
    EXPECT_EQ(first.closes, 1);
    // The old editor is closed before the parent is checked, and the refused one is not kept. That
    // differs from an editor that fails to open in SetEditor, which stays set.
    EXPECT_EQ(window.GetEditor(), nullptr);
    EXPECT_TRUE(second.parents.empty());
}

} // namespace
