// The slot's editor window control on the offscreen back end: no position centres the window, the
// window and the position parameters follow each other without echo, always-on-top raises the
// window's level, the title, "alive" keeping the window hidden, and the user's close reaching the
// owner's command while a caller's close does not.
#include "audio/pluginhost/common/CPluginEditorControl.h"

#include <gtest/gtest.h>

#include <string>

#include "audio/pluginhost/common/CPluginEditorWindow.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/COffscreenBackend.h"
#include "tests/audio/pluginhost/common/FakePluginEditor.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/gui/CFilledWidget.h"
#include "tests/support/plugin/CFakeHostedPlugin.h"

namespace {

using namespace Vesk;
using Audio::PluginHost::CPluginEditorControl;
using Audio::PluginHost::CPluginEditorWindow;
using Audio::PluginHost::SPluginEditorBindings;
using DataModel::Objects::CCaptureParam;

// Both position parameters start at this value in the fixture, so a test that sets neither opens
// its window centred.
constexpr double kNone = CPluginEditorControl::kNoPosition;

// The fake plug-in with an editor of its own.
class CPluginWithEditor : public TestSupport::CFakeAudioPlugin {
public:
    CPluginWithEditor() : CFakeAudioPlugin(2, 2) {}
    // The editor is a member, so the pointer stays good as long as the plug-in does, and a test
    // can read afterwards what the control did with it.
    Audio::Plugin::IPluginEditor* GetEditor() override { return &editor; }
    TestSupport::CFakeEditor editor;
};

// Members are destroyed in reverse order: the host widget goes before the window it sits in, and
// that window before the back end. A control is a local of its test, so it is gone before the
// parameters and the plug-in it points to.
class PluginEditorControlTest : public testing::Test {
protected:
    PluginEditorControlTest()
    {
        // The host widget needs a native window to live in. A second editor window supplies one:
        // SetEditor creates it, and only then is there a content view for CreateIn below.
        EXPECT_TRUE(m_hostWindow.SetEditor(&m_hostEditor, nullptr, nullptr));
        m_host.SetSize({10, 10});
        EXPECT_TRUE(m_host.CreateIn(*static_cast<GUI::Native::CNativeWindow*>(m_hostWindow.GetNativeHandle())->GetContentView()));
        // The limits are widened before the value is set, so kNone is stored under the wide range
        // and not under the range a new parameter starts with.
        for (CCaptureParam* position : {&x, &y}) {
            position->GetInfoRecord().SetMin(-1e9);
            position->GetInfoRecord().SetMax(1e9);
            position->SetValue(kNone);
        }
        // The slot counts as alive by default, while onTop gets its range but keeps its initial
        // value. Tests change either one before they build a control.
        alive.GetInfoRecord().SetMax(1.0);
        alive.SetValue(1.0);
        onTop.GetInfoRecord().SetMax(1.0);
    }
    // Every call fills a new record that points into the fixture, so a test may change a field
    // before handing it over, as the one without a host widget does.
    SPluginEditorBindings Bindings()
    {
        SPluginEditorBindings bindings;
        bindings.hostWidget = &m_host;
        bindings.editorX = &x;
        bindings.editorY = &y;
        bindings.alwaysOnTop = &onTop;
        bindings.alive = &alive;
        bindings.customName = &customName;
        bindings.displayPrefix = "Slot 1: ";
        return bindings;
    }
    // Where CenterOnScreen puts a window of the editor's size.
    Core::C2DPoint CentredPosition()
    {
        // The expected place is measured and not written down: a second window with a default fake
        // editor is centred by the window's own call, so the result follows the back end's screen.
        // The editor is declared first because the window that refers to it has to be destroyed
        // before it.
        TestSupport::CFakeEditor editor;
        CPluginEditorWindow reference;
        EXPECT_TRUE(reference.SetEditor(&editor, nullptr, nullptr));
        reference.CenterOnScreen();
        return reference.GetPosition();
    }

    GUI::Native::CNativeLoop& m_loop = GUI::Native::CNativeLoop::Main();
    GUI::Native::COffscreenBackend m_backend;
    GUI::Native::CBackendWindows m_windows{m_backend, m_loop};
    TestSupport::CFakeEditor m_hostEditor;
    CPluginEditorWindow m_hostWindow;
    TestSupport::CFilledWidget m_host;
    CCaptureParam x;
    CCaptureParam y;
    CCaptureParam alive;
    CCaptureParam onTop;
    DataModel::Objects::CCaptureString customName;
    CPluginWithEditor plugin;
};

TEST_F(PluginEditorControlTest, NoPositionCentresTheWindowAndAMoveWritesBothParametersWithoutEcho)
{
    CPluginEditorControl control(Bindings(), nullptr);
    control.OpenEditor(plugin);
    CPluginEditorWindow* window = control.GetWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->IsCreated());
    EXPECT_TRUE(window->IsShown());
    const Core::C2DPoint centred = CentredPosition();
    EXPECT_EQ(window->GetPosition().x, centred.x);
    EXPECT_EQ(window->GetPosition().y, centred.y);
    // Centring is the control's own move. If it were written to the parameters, the slot would
    // hold a fixed position from its first opening on.
    EXPECT_EQ(x.GetValue(), kNone) << "centring writes nothing";

    // The listener is added after the editor has opened, so frame changes from opening and
    // centring are not counted. One move must give exactly one change; a parameter write that
    // moved the window again would make it two.
    int frames = 0;
    TestSupport::CFunctionCommand frameCount([&] { ++frames; });
    window->GetFrameChangedEvent().AddListenerRef(frameCount);
    (void)window->SetPosition({120, 80});
    EXPECT_EQ(x.GetValue(), 120.0);
    EXPECT_EQ(y.GetValue(), 80.0);
    EXPECT_EQ(frames, 1) << "the writes do not move the window again";

    // A resize is no move: the parameters keep what they hold.
    x.SetValue(120.0);
    window->SetSize({400, 300});
    EXPECT_EQ(x.GetValue(), 120.0);
    // frameCount is declared after the control and therefore destroyed before it, so the window's
    // event must drop its reference here.
    window->GetFrameChangedEvent().RemoveListenerRef(frameCount);
}

TEST_F(PluginEditorControlTest, APositionParameterMovesTheWindowWithoutWritingBack)
{
    // Set before the control exists, these values are where the window opens, in place of the
    // centre.
    x.SetValue(200.0);
    y.SetValue(150.0);
    CPluginEditorControl control(Bindings(), nullptr);
    control.OpenEditor(plugin);
    CPluginEditorWindow& window = *control.GetWindow();
    EXPECT_EQ(window.GetPosition().x, 200);
    EXPECT_EQ(window.GetPosition().y, 150);

    // Only y is watched: a move caused by x that wrote both parameters back would show up as a
    // write to y.
    int yWrites = 0;
    TestSupport::CFunctionCommand yCount([&] { ++yWrites; });
    y.GetValueChangedEventProvider().AddListenerRef(yCount);
    // The window takes whole pixels, so 310.4 puts it at 310 while the parameter keeps 310.4. A
    // write back would have left 310.0 there.
    x.SetValue(310.4);
    EXPECT_EQ(window.GetPosition().x, 310);
    EXPECT_EQ(window.GetPosition().y, 150);
    EXPECT_EQ(x.GetValue(), 310.4) << "not rounded by a write back";
    EXPECT_EQ(yWrites, 0);
    // kNone in x alone is enough to bring the window's x back to the centred place, although y
    // still holds 150.
    x.SetValue(kNone);
    EXPECT_EQ(window.GetPosition().x, CentredPosition().x);
    y.GetValueChangedEventProvider().RemoveListenerRef(yCount);
}

TEST_F(PluginEditorControlTest, AlwaysOnTopRaisesTheLevelAndTheTitleNamesSlotPluginAndFormat)
{
    struct Case {
        double onTop;
        const char* custom;
        int level;
        const char* title;
    };
    // An empty custom name leaves prefix, plug-in name and format in brackets. A custom name goes
    // between prefix and plug-in name, followed by " / ", so "Keys" gives "Slot 1: Keys / Fake
    // Plug-in (Fake)".
    const Case cases[] = {
        {1.0, "", GUI::CWindowBase::kTopLevel, "Slot 1: Fake Plug-in (Fake)"},
        {0.0, "Keys", GUI::CWindowBase::kNormalLevel, "Slot 1: Keys / Fake Plug-in (Fake)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The parameters are set before the control is built, so each row covers the state found
        // on opening, not a later change.
        onTop.SetValue(c.onTop);
        customName.SetValue(c.custom);
        CPluginEditorControl control(Bindings(), nullptr);
        control.OpenEditor(plugin);
        EXPECT_EQ(control.GetWindow()->GetLevel(), c.level);
        EXPECT_STREQ(control.GetWindow()->GetTitle(), c.title);
        EXPECT_EQ(plugin.editor.parents.size(), 1u);
        // Both rows share one plug-in. Without clearing the list the second row would count two
        // openings.
        plugin.editor.parents.clear();
    }
}

TEST_F(PluginEditorControlTest, NotAliveTheWindowStaysHiddenWhereItIs)
{
    alive.SetValue(0.0);
    x.SetValue(50.0);
    y.SetValue(60.0);
    CPluginEditorControl control(Bindings(), nullptr);
    control.OpenEditor(plugin);
    ASSERT_TRUE(control.IsWindowCreated());
    EXPECT_FALSE(control.GetWindow()->IsShown());
    // The native window exists, but the stored x of 50 has not been applied to it while alive is
    // 0.
    EXPECT_NE(control.GetWindow()->GetPosition().x, 50);
}

TEST_F(PluginEditorControlTest, TheUsersCloseRunsTheOwnersCommandACallersDoesNot)
{
    int userCloses = 0;
    TestSupport::CFunctionCommand closed([&] { ++userCloses; });
    CPluginEditorControl control(Bindings(), &closed);
    control.OpenEditor(plugin);
    // A close by the caller takes away the native window and keeps the window object, so the
    // second OpenEditor below can create a native window again.
    control.DestroyNativeWindow();
    EXPECT_TRUE(control.HasWindow());
    EXPECT_FALSE(control.IsWindowCreated());
    EXPECT_EQ(userCloses, 0);

    control.OpenEditor(plugin);
    ASSERT_TRUE(control.IsWindowCreated());
    // Fetched after reopening, because the native window of the first opening has been destroyed.
    auto* native = static_cast<GUI::Native::CNativeWindow*>(control.GetWindow()->GetNativeHandle());
    // PerformClose plays the user's part. The command runs once and the native window goes, while
    // the window object stays until DeleteWindow.
    EXPECT_TRUE(native->PerformClose());
    EXPECT_EQ(userCloses, 1);
    EXPECT_FALSE(control.IsWindowCreated());
    control.DeleteWindow();
    EXPECT_FALSE(control.HasWindow());
}

TEST_F(PluginEditorControlTest, WithoutHostWidgetNothingOpens)
{
    SPluginEditorBindings bindings = Bindings();
    bindings.hostWidget = nullptr;
    CPluginEditorControl control(std::move(bindings), nullptr);
    control.OpenEditor(plugin);
    EXPECT_FALSE(control.HasWindow());
    // The refusal comes before the plug-in is touched: its editor was not asked to open.
    EXPECT_TRUE(plugin.editor.parents.empty());
}

} // namespace
