// The skin widget on the offscreen back end: what survives a load, when a skin starts, gestures as
// undo steps, the window's opacity, the skin's timers, the model-changed relay and the layout of the cells the first updates
// show.
#include "framework/appengine/ui/CGUISkinWidget.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/appengine/model/CModelState.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/core/core/CCapture.h"
#include "framework/core/serialization/IHistoryManager.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/MessageBox.h"
#include "framework/gui/native/NativeEvent.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"
#include "tests/support/gui/CTestLightWidget.h"
#include "tests/support/gui/LayoutTestCells.h"
#include "tests/support/gui/LightWidgetGeometry.h"

using namespace Vesk;
using AppEngine::CGUISkinWidget;
using TestSupport::CFunctionCommand;
using TestSupport::CNotificationCounter;
using namespace std::chrono_literals;

namespace {

// Two persistent parameters and nothing else.
constexpr const char* kStateSkin = R"(<SKIN><MODEL>
    <PARAM id="gain" max="1" persistent="true"/><PARAM id="pan" max="1" persistent="true"/>
</MODEL></SKIN>)";
// A link between two objects that do not exist: the build logs an error.
constexpr const char* kBrokenSkin = R"(<SKIN><MODEL><PARAM id="gain"/><PARAM_LINK from="gain" to="missing"/></MODEL></SKIN>)";

// A timer whose script never ends: each run ends at the 2 s budget and the next tick starts another.
constexpr const char* kEndlessTimerSkin = R"(<SKIN><MODEL><PARAM id="runs" max="1000"/>
    <TIMER id="t" refresh_time_ms="10"/><ACTION_TRIGGER event_id="t.elapsed" script="runs++; while (true) {}" requires="runs"/>
</MODEL></SKIN>)";

// A timer of the skin that counts its ticks in a parameter.
constexpr const char* kTickingSkin = R"(<SKIN><MODEL><PARAM id="ticks" max="1000000"/>
    <TIMER id="t" refresh_time_ms="10"/><ACTION_TRIGGER event_id="t.elapsed" script="ticks++;" requires="ticks"/>
</MODEL></SKIN>)";

// Three strips above two labels; the count shows the first strips and one of the labels, and the
// strips' width is heard in "heard". Linked, the links' first updates show and hide the cells while
// the model is enabled (each the other way round from how the build left it); fixed, the build
// shows what those updates end with and nothing changes when the model is enabled.
std::string CountedStripsSkin(bool linked)
{
    const auto display = [linked](bool shown) {
        return std::string(" display=\"") + ((shown != linked) ? "true" : "false") + "\"";
    };
    std::string skin = R"(<SKIN><MODEL><PARAM id="count" max="3" default="1"/><PARAM id="heard" max="1000"/></MODEL>
    <COLUMN id="top" h_margin="3" v_margin="2" spacing="1">
      <ROW id="strips" spacing="2">)";
    skin += "<WIDGET id=\"s1\" width=\"20\" height=\"30\"" + display(true) + "/>";
    skin += "<WIDGET id=\"s2\" width=\"20\" height=\"40\"" + display(false) + "/>";
    skin += "<COLUMN id=\"s3\"" + display(false) + "><WIDGET width=\"24\" height=\"50\"/></COLUMN>";
    skin += R"(</ROW><ROW><LAYER_STACK>)";
    skin += "<WIDGET id=\"one\" width=\"30\" height=\"8\"" + display(true) + "/>";
    skin += "<WIDGET id=\"many\" width=\"50\" height=\"9\"" + display(false) + "/>";
    skin += R"(</LAYER_STACK><WIDGET width="5" height="5"/></ROW></COLUMN>
    <PARAM_LINK from="strips.width" to="heard"/>)";
    if (linked)
        skin += R"(<PARAM_LINK from="count" to="s1.display" formula="x&gt;0.5"/>
    <PARAM_LINK from="count" to="s2.display" formula="x&gt;1.5"/><PARAM_LINK from="count" to="s3.display" formula="x&gt;2.5"/>
    <PARAM_LINK from="count" to="one.display" formula="x&lt;1.5"/><PARAM_LINK from="count" to="many.display" formula="x&gt;1.5"/>)";
    return skin + "</SKIN>";
}

// Records the snapshots asked for; IsApplying answers what the test sets.
class CRecordingHistory : public Serialization::IHistoryManager {
public:
    bool CanRedo() const override { return false; }
    bool CanUndo() const override { return steps > 0; }
    void Redo() override {}
    void Undo() override {}
    void AddStep() override { ++steps; }
    void UpdateStep() override {}
    void Clear() override { steps = 0; }
    bool IsApplying() const override { return applying; }
    Core::IEventProvider& GetRedoStateEventProvider() override { return m_event; }
    Core::IEventProvider& GetUndoStateEventProvider() override { return m_event; }
    Core::IEventProvider& GetStepAddedEventProvider() override { return m_event; }

    int steps = 0;
    bool applying = false;

private:
    Core::CEventProvider m_event;
};

// A window on the offscreen back end and a skin widget that is not open yet; message boxes are
// recorded, not shown.
class SkinWidgetOnScreen : public ::testing::Test {
protected:
    SkinWidgetOnScreen() : m_window(&m_content)
    {
        m_content.SetFrame({0, 0, 320, 240});
        m_window.MakeKeyWindow();
        m_widget.SetSize({320, 240});
    }
    ~SkinWidgetOnScreen() override { m_widget.UnloadSkin(); }

    bool Open() { return m_widget.OpenInNativeView(&m_content); }
    // A press and a release in the middle of the window.
    void Click(GUI::Native::ENativeEventType down, GUI::Native::ENativeEventType up, uint32_t modifiers)
    {
        for (const GUI::Native::ENativeEventType type : {down, up}) {
            GUI::Native::NativeEvent event;
            event.type = type;
            event.locationX = 160;
            event.locationY = 120;
            event.clickCount = 1;
            event.modifierFlags = modifiers;
            event.buttonNumber =
                type == GUI::Native::ENativeEventType::RightMouseDown || type == GUI::Native::ENativeEventType::RightMouseUp ? 1
                                                                                                                             : 0;
            (void)m_window.SendEvent(event);
        }
    }
    static bool Pump(const std::function<bool()>& condition) { return GUI::Native::CNativeLoop::Main().RunUntil(condition, 60s); }
    DataModel::ICaptureParam* Param(const char* id)
    {
        Runtime::IDynamicObject* object = m_widget.GetSkinUI().GetModel().GetObjects().Find(id);
        return object != nullptr ? object->GetMemberAs<AppEngine::ICaptureParam>() : nullptr;
    }

    TestSupport::CRecordingMessageBoxes m_boxes;
    GUI::Native::CNativeView m_content;
    GUI::Native::CNativeWindow m_window;
    CGUISkinWidget m_widget;
};

} // namespace

TEST_F(SkinWidgetOnScreen, ALoadThatLogsAnErrorLeavesNothingAndIsNotTheSameSkin)
{
    ASSERT_TRUE(Open());
    EXPECT_FALSE(m_widget.LoadSkinString(kBrokenSkin, nullptr, 1.0));
    EXPECT_FALSE(m_widget.IsSameSkin(kBrokenSkin, 1.0));
    EXPECT_FALSE(m_widget.IsStarted());
    EXPECT_EQ(m_widget.GetSkinUI().GetModel().GetObjects().Find("gain"), nullptr) << "nothing of the skin remains";
    EXPECT_EQ(m_widget.GetSkinUI().GetModel().GetObjects().Find("veskUI.widget"), nullptr);
    ASSERT_EQ(m_boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(m_boxes.GetBoxes()[0].messageText, "VSML Loading Error");

    // The owner may load again; the good skin is then the same skin at its zoom only.
    ASSERT_TRUE(m_widget.LoadSkinString(kStateSkin, nullptr, 1.5));
    EXPECT_TRUE(m_widget.IsSameSkin(kStateSkin, 1.5));
    EXPECT_FALSE(m_widget.IsSameSkin(kStateSkin, 1.0));
    EXPECT_NE(Param("gain"), nullptr);
    EXPECT_NE(m_widget.GetSkinUI().GetModel().GetObjects().Find("veskUI.model_thread"), nullptr);
    EXPECT_NE(m_widget.GetSkinUI().GetModel().GetObjects().Find("veskUI.widget"), nullptr);
    m_widget.UnloadSkin();
    EXPECT_FALSE(m_widget.IsSameSkin(kStateSkin, 1.5));
    EXPECT_EQ(Param("gain"), nullptr);
}

TEST_F(SkinWidgetOnScreen, APreParseNamesWhatTheHostPublishesBeforeTheFileIsLoaded)
{
    TestSupport::CTempFolder folder;
    folder.WriteFile("skin.vsml",
                     R"(<SKIN><MODEL><PARAM id="gain" max="1"/><PARAM_LINK from="host.volume" to="gain"/></MODEL></SKIN>)");
    folder.WriteFile("broken.vsml", kBrokenSkin);
    const std::string path = folder.Sub("skin.vsml");

    EXPECT_EQ(m_widget.PreParseSkinFile(folder.Sub("missing.vsml").c_str()), nullptr);
    AppEngine::ISkinModelExposure* required = m_widget.PreParseSkinFile(path.c_str());
    ASSERT_NE(required, nullptr);
    EXPECT_TRUE(required->Contains("host.volume"));

    DataModel::Objects::CCaptureParam volume;
    ASSERT_TRUE(m_widget.GetSkinUI().GetModel().AddCaptureParam("host.volume", &volume, required, 0));
    ASSERT_TRUE(m_widget.LoadSkinFile(path.c_str(), nullptr, 1.0));
    EXPECT_TRUE(m_widget.IsSameSkin(path.c_str(), 1.0));
    m_widget.UnloadSkin();

    const std::string broken = folder.Sub("broken.vsml");
    EXPECT_FALSE(m_widget.LoadSkinFile(broken.c_str(), nullptr, 1.0));
    EXPECT_FALSE(m_widget.IsSameSkin(broken.c_str(), 1.0));
    EXPECT_EQ(m_widget.GetSkinUI().GetModel().GetObjects().Find("gain"), nullptr);
}

// A second widget that pre-parses the same file from the same inputs (a further instance of a
// module opening its editor) takes what the first one's pass found instead of parsing the file
// again, with the same report; a change to any document the pass read, or to a define, makes it
// parse again. What the pre-parse decides (which host objects are published, which model objects
// are made) is the same either way.
TEST_F(SkinWidgetOnScreen, AnUnchangedPreParseIsSharedAndAChangeToWhatItReadIsParsedAgain)
{
    TestSupport::CTempFolder folder;
    folder.WriteFile("skin.vsml", R"(<SKIN><MODEL><PARAM id="gain" max="1"/><PARAM id="unused" max="1"/>
<INCLUDE file="part.vsml"/><PARAM_LINK from="host.$SOURCE$" to="gain"/></MODEL></SKIN>)");
    folder.WriteFile("part.vsml", R"(<PARAM_LINK from="host.pan" to="gain"/>)");
    const std::string path = folder.Sub("skin.vsml");
    const auto prepare = [&folder](CGUISkinWidget& widget, const char* source, const char* report) {
        widget.GetUIFactory().GetElementsHandler().GetModelFactory().SetDefine("SOURCE", source);
        widget.SetShowInfo(true);
        widget.SetShowMessages(false);
        widget.SetLogFilePath(folder.Sub(report).c_str());
        widget.OnSettingsApplied();
    };
    // What a pre-parse required, as "parsed|shared" and the host objects of the table.
    const auto preParse = [&path](CGUISkinWidget& widget) {
        AppEngine::ISkinModelExposure* required = widget.PreParseSkinFile(path.c_str());
        if (required == nullptr)
            return std::string("failed");
        std::string seen = widget.GetParser().GetDocumentsRead().empty() ? "shared" : "parsed";
        for (const char* id : {"host.volume", "host.pan", "host.width", "host.balance", "gain", "unused"})
            seen += required->Contains(id) ? std::string(" ") + id : "";
        return seen;
    };

    prepare(m_widget, "volume", "first.log");
    EXPECT_EQ(preParse(m_widget), "parsed host.volume host.pan gain");
    {
        CGUISkinWidget further;
        prepare(further, "volume", "further.log");
        EXPECT_EQ(preParse(further), "shared host.volume host.pan gain");
        EXPECT_NE(TestSupport::CTempFolder::ReadFile(folder.Sub("first.log")).find("Pre-Parsing the model..."),
                  std::string::npos);
        EXPECT_EQ(TestSupport::CTempFolder::ReadFile(folder.Sub("further.log")),
                  TestSupport::CTempFolder::ReadFile(folder.Sub("first.log")));
        DataModel::Objects::CCaptureParam volume;
        DataModel::Objects::CCaptureParam pan;
        AppEngine::ISkinModelExposure& required = further.GetSkinUI().GetModel().GetRequiredSet();
        ASSERT_TRUE(further.GetSkinUI().GetModel().AddCaptureParam("host.volume", &volume, &required, 0));
        ASSERT_TRUE(further.GetSkinUI().GetModel().AddCaptureParam("host.pan", &pan, &required, 0));
        ASSERT_TRUE(further.LoadSkinFile(path.c_str(), nullptr, 1.0));
        EXPECT_NE(further.GetSkinUI().GetModel().GetObjects().Find("gain"), nullptr);
        EXPECT_EQ(further.GetSkinUI().GetModel().GetObjects().Find("unused"), nullptr);
        further.UnloadSkin();
    }

    struct SChange {
        const char* what;
        std::function<void()> make;
        const char* source;
        const char* expected;
    };
    const SChange changes[] = {
        {"an included document rewritten",
         [&folder] { folder.WriteFile("part.vsml", R"(<PARAM_LINK from="host.width" to="gain"/>)"); }, "volume",
         "parsed host.volume host.width gain"},
        {"the same again", [] {}, "volume", "shared host.volume host.width gain"},
        {"another define", [] {}, "balance", "parsed host.width host.balance gain"},
        {"the document itself rewritten as it was",
         [&folder, &path] {
             const std::string text = TestSupport::CTempFolder::ReadFile(path);
             ::usleep(20000);
             folder.WriteFile("skin.vsml", text);
         },
         "balance", "parsed host.width host.balance gain"},
    };
    // Each a further instance that stays (a result lives while a widget holds it).
    std::vector<std::unique_ptr<CGUISkinWidget>> further;
    for (const SChange& change : changes) {
        change.make();
        further.push_back(std::make_unique<CGUISkinWidget>());
        prepare(*further.back(), change.source, "changed.log");
        EXPECT_EQ(preParse(*further.back()), change.expected) << change.what;
    }

    // A pass that logged something of its own is not shared: a further widget parses and reports it too.
    folder.WriteFile("warned.vsml", R"(<SKIN><MODEL><COLLECTION id="voices" preprocess_all="true">
<PARAM id="level" max="1"/></COLLECTION></MODEL></SKIN>)");
    for (const char* report : {"warned-first.log", "warned-further.log"}) {
        further.push_back(std::make_unique<CGUISkinWidget>());
        prepare(*further.back(), "volume", report);
        ASSERT_NE(further.back()->PreParseSkinFile(folder.Sub("warned.vsml").c_str()), nullptr);
        EXPECT_FALSE(further.back()->GetParser().GetDocumentsRead().empty()) << report;
    }
    const std::string warned = TestSupport::CTempFolder::ReadFile(folder.Sub("warned-further.log"));
    EXPECT_NE(warned.find("COLLECTION: static requires valid finite max_count value. directive ignored"), std::string::npos);
    EXPECT_EQ(warned, TestSupport::CTempFolder::ReadFile(folder.Sub("warned-first.log")));
}

TEST_F(SkinWidgetOnScreen, OnlyASkinFileInsideTheTrustedFolderIsTrusted)
{
    TestSupport::CTempFolder folder;
    constexpr const char* kSkin = R"(<SKIN><MODEL><PARAM id="gain" max="1"/></MODEL></SKIN>)";
    folder.WriteFile("factory/Skins/a.vsml", kSkin);
    folder.WriteFile("user/b.vsml", kSkin);
    ASSERT_EQ(::symlink(folder.Sub("user/b.vsml").c_str(), folder.Sub("factory/Skins/link.vsml").c_str()), 0);
    m_widget.SetTrustedSkinsFolder(folder.Sub("factory/Skins/").c_str());
    const struct {
        std::string path;
        bool trusted;
    } cases[] = {
        {folder.Sub("factory/Skins/a.vsml"), true},
        {folder.Sub("user/b.vsml"), false},
        {folder.Sub("factory/Skins/../../user/b.vsml"), false},
        {folder.Sub("factory/Skins/link.vsml"), false},
        {"factory/Skins/a.vsml", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_widget.IsTrustedSkinFile(c.path.c_str()), c.trusted) << c.path;

    ASSERT_TRUE(m_widget.LoadSkinFile(folder.Sub("factory/Skins/a.vsml").c_str(), nullptr, 1.0));
    EXPECT_TRUE(m_widget.GetSkinUI().GetModel().AreScriptsTrusted());
    m_widget.UnloadSkin();
    ASSERT_TRUE(m_widget.LoadSkinFile(folder.Sub("user/b.vsml").c_str(), nullptr, 1.0));
    EXPECT_FALSE(m_widget.GetSkinUI().GetModel().AreScriptsTrusted());
    m_widget.UnloadSkin();
    // Markup is never trusted, wherever it came from.
    ASSERT_TRUE(m_widget.LoadSkinString(kSkin, nullptr, 1.0));
    EXPECT_FALSE(m_widget.GetSkinUI().GetModel().AreScriptsTrusted());
}

TEST_F(SkinWidgetOnScreen, TheSkinSetsTheRefreshTimeOfItsThreadInvokerLikeAnyRefreshableObject)
{
    EXPECT_EQ(m_widget.GetThreadInvokerSerializer().GetRefreshTime(), 50);
    ASSERT_TRUE(m_widget.LoadSkinString(R"(<SKIN veskUI.model_thread_refresh_time="120"><MODEL/></SKIN>)", nullptr, 1.0));
    EXPECT_EQ(m_widget.GetThreadInvokerSerializer().GetRefreshTime(), 120);
}

TEST_F(SkinWidgetOnScreen, ASkinLoadedWhileTheViewIsClosedStartsWhenItOpens)
{
    CNotificationCounter loadedChanges(m_widget.GetLoadedChangedEventProvider());
    ASSERT_TRUE(m_widget.LoadSkinString(kStateSkin, nullptr, 1.0));
    EXPECT_FALSE(m_widget.IsLoaded());
    EXPECT_FALSE(m_widget.GetSkinUI().GetModel().IsEnabled()) << "the build leaves the model disabled";

    ASSERT_TRUE(Open());
    EXPECT_TRUE(m_widget.IsLoaded());
    EXPECT_TRUE(m_widget.GetSkinUI().GetModel().IsEnabled());
    EXPECT_EQ(loadedChanges.Count(), 1);

    m_widget.Destroy(); // the view closes: the skin stops and stays loaded for the next open
    EXPECT_FALSE(m_widget.IsLoaded());
    EXPECT_FALSE(m_widget.GetSkinUI().GetModel().IsEnabled());
    EXPECT_TRUE(m_widget.IsSameSkin(kStateSkin, 1.0));
    ASSERT_TRUE(Open());
    EXPECT_TRUE(m_widget.IsLoaded());
    EXPECT_EQ(loadedChanges.Count(), 3);
}

// A skin starts the same whether its view opened before or after it was loaded: the view that
// opened empty started nothing, and the skin loaded into it later starts then.
TEST_F(SkinWidgetOnScreen, ASkinStartsTheSameWhetherItsViewOpenedBeforeOrAfterTheLoad)
{
    for (const bool openFirst : {false, true}) {
        SCOPED_TRACE(openFirst ? "view opened first" : "skin loaded first");
        CNotificationCounter loadedChanges(m_widget.GetLoadedChangedEventProvider());
        if (openFirst) {
            ASSERT_TRUE(Open());
            EXPECT_FALSE(m_widget.IsStarted()) << "an empty view starts nothing";
        }
        ASSERT_TRUE(m_widget.LoadSkinString(kTickingSkin, nullptr, 1.0));
        if (!openFirst) {
            ASSERT_TRUE(Open());
        }
        EXPECT_TRUE(m_widget.IsStarted());
        EXPECT_TRUE(m_widget.GetSkinUI().GetModel().IsEnabled());
        EXPECT_TRUE(m_widget.GetTimerSerializer().IsEnabled());
        EXPECT_EQ(loadedChanges.Count(), 1);
        DataModel::ICaptureParam* ticks = Param("ticks");
        ASSERT_NE(ticks, nullptr);
        EXPECT_TRUE(Pump([&] { return ticks->GetValue() >= 3.0; })) << "the skin's timer runs";
        m_widget.UnloadSkin();
        m_widget.Destroy();
    }
}

TEST_F(SkinWidgetOnScreen, OneGestureGivesOneSnapshotAndNoneWhileTheHistoryRestores)
{
    CRecordingHistory history;
    m_widget.SetHistoryTarget(&history);
    CNotificationCounter committed(m_widget.GetGestureCommittedEventProvider());
    ASSERT_TRUE(Open());
    ASSERT_TRUE(m_widget.LoadSkinString(kStateSkin, nullptr, 1.0));
    DataModel::ICaptureParam* gain = Param("gain");
    DataModel::ICaptureParam* pan = Param("pan");
    ASSERT_NE(gain, nullptr);
    ASSERT_NE(pan, nullptr);
    Core::CCapture knob;
    m_widget.GetSkinUI().AddCaptureSource(&knob);

    knob.BeginCapture();
    gain->SetValue(0.5);
    pan->SetValue(0.25);
    EXPECT_EQ(m_widget.GetPendingChangeCount(), 2u);
    knob.EndCapture();
    EXPECT_EQ(history.steps, 1);
    EXPECT_EQ(committed.Count(), 1);
    EXPECT_EQ(m_widget.GetPendingChangeCount(), 0u);

    knob.BeginCapture(); // a gesture that changes nothing
    knob.EndCapture();
    EXPECT_EQ(history.steps, 1);

    history.applying = true; // an undo in progress
    knob.BeginCapture();
    gain->SetValue(0.75);
    knob.EndCapture();
    EXPECT_EQ(history.steps, 1);
    EXPECT_EQ(m_widget.GetPendingChangeCount(), 0u);

    // Applying a state is no user change.
    history.applying = false;
    AppEngine::CModelState state;
    m_widget.SaveSkinState(state, nullptr);
    gain->SetValue(0.1);
    const uint32_t pending = m_widget.GetPendingChangeCount();
    m_widget.LoadSkinState(state);
    EXPECT_EQ(m_widget.GetPendingChangeCount(), pending);
    m_widget.GetSkinUI().RemoveCaptureSource(&knob);
}

TEST_F(SkinWidgetOnScreen, OpacityZeroKeepsTheWindowAtAlpha35And255thsAndClosingRestoresIt)
{
    m_window.SetAlphaValue(0.5);
    ASSERT_TRUE(Open());
    EXPECT_NEAR(m_window.GetAlphaValue(), 1.0, 1e-6) << "opening applies the skin's opacity 1";
    CNotificationCounter changes(m_widget.GetOpacityChangedEventProvider());
    m_widget.SetOpacity(0.0);
    m_widget.SetOpacity(0.0);
    EXPECT_EQ(changes.Count(), 1) << "an unchanged opacity fires nothing";
    EXPECT_NEAR(m_window.GetAlphaValue(), 35.0 / 255.0, 1e-9);
    EXPECT_NEAR(m_widget.GetOpacity(), 0.0, 1e-6) << "read back from the window's single-precision alpha";
    m_widget.SetOpacity(0.5);
    EXPECT_NEAR(m_window.GetAlphaValue(), (35.0 + 220.0 * 0.5) / 255.0, 1e-9);
    m_widget.Destroy();
    EXPECT_NEAR(m_window.GetAlphaValue(), 0.5, 1e-6) << "closing gives the window its alpha back";
}

TEST_F(SkinWidgetOnScreen, ThreadedTimerTicksRunOnTheWidgetsThreadAndPriorityZeroMovesThemBack)
{
    ASSERT_TRUE(Open());
    m_widget.SetRefreshPriority(2);
    ASSERT_TRUE(m_widget.LoadSkinString(kStateSkin, nullptr, 1.0));
    ASSERT_TRUE(m_widget.IsStarted());
    EXPECT_EQ(m_widget.GetTimerSerializer().GetTimerProvider(), static_cast<const void*>(&m_widget.GetThreadedTimer()));
    EXPECT_TRUE(m_widget.GetThreadedTimer().IsEnabled());

    const std::thread::id main = std::this_thread::get_id();
    std::atomic<int> ticks{0};
    std::atomic<int> offThread{0};
    CFunctionCommand tick([&] {
        ++ticks;
        if (std::this_thread::get_id() != main)
            ++offThread;
    });
    System::ITimerProvider* timers = m_widget.GetSkinUI().GetModel().GetTimerProvider();
    ASSERT_NE(timers, nullptr);
    timers->AddTimer(10, &tick);
    EXPECT_TRUE(Pump([&] { return ticks.load() >= 3; }));
    EXPECT_EQ(offThread.load(), 0) << "nothing of the model runs on the timer thread";

    m_widget.SetRefreshPriority(0);
    EXPECT_NE(m_widget.GetTimerSerializer().GetTimerProvider(), static_cast<const void*>(&m_widget.GetThreadedTimer()));
    const int before = ticks.load();
    EXPECT_FALSE(m_widget.GetThreadedTimer().IsEnabled()) << "no tick thread while nothing uses it";
    EXPECT_TRUE(Pump([&] { return ticks.load() >= before + 3; })) << "the GUI run loop drives the timers now";
    EXPECT_EQ(offThread.load(), 0);

    m_widget.SetRefreshPriority(1);
    EXPECT_TRUE(m_widget.GetThreadedTimer().IsEnabled());
    m_widget.Destroy(); // the view closes: the skin's timers stop with it
    EXPECT_FALSE(m_widget.GetThreadedTimer().IsEnabled());
    EXPECT_FALSE(m_widget.GetTimerSerializer().IsEnabled());
    timers->RemoveTimer(&tick, false);
}

TEST_F(SkinWidgetOnScreen, AModelChangeOnAnotherThreadReachesTheWidgetsThread)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(m_widget.LoadSkinString(kStateSkin, nullptr, 1.0));
    const std::thread::id main = std::this_thread::get_id();
    std::atomic<bool> fired{false};
    std::atomic<bool> onMain{false};
    CFunctionCommand listener([&] {
        onMain = std::this_thread::get_id() == main;
        fired = true;
    });
    m_widget.GetModelChangedEventProvider().AddListenerRef(listener);
    auto& changed = static_cast<Core::CEventProvider&>(m_widget.GetSkinUI().GetModel().GetValueChangedEventProvider());
    std::thread worker([&] { changed.Notify(); });
    worker.join();
    EXPECT_FALSE(fired.load()) << "posted, not run on the worker";
    EXPECT_TRUE(Pump([&] { return fired.load(); }));
    EXPECT_TRUE(onMain.load());
    m_widget.GetModelChangedEventProvider().RemoveListenerRef(listener);
}

TEST_F(SkinWidgetOnScreen, AStringLoadReportsItsPassesInOrder)
{
    ASSERT_TRUE(m_widget.LoadSkinString(R"(<SKIN show_info="true"><MODEL><PARAM id="gain"/></MODEL></SKIN>)", nullptr, 1.0));
    ASSERT_EQ(m_boxes.GetBoxes().size(), 1u);
    const std::string& text = m_boxes.GetBoxes()[0].informativeText;
    const size_t preParse = text.find("Pre-Parsing the skin...");
    const size_t parse = text.find("Parsing the string...");
    const size_t build = text.find("Building widgets...");
    ASSERT_NE(preParse, std::string::npos) << text;
    ASSERT_NE(parse, std::string::npos) << text;
    ASSERT_NE(build, std::string::npos) << text;
    EXPECT_LT(preParse, parse);
    EXPECT_LT(parse, build);
}

// Information that the report may show keeps its text from the first message of a load, before the
// SKIN root says what is shown, also after a load whose information nobody read.
TEST_F(SkinWidgetOnScreen, InformationTextsReachTheReportWhenItShowsThem)
{
    ASSERT_TRUE(m_widget.LoadSkinString(R"(<SKIN show_info="false"><ODD/></SKIN>)", nullptr, 1.0));
    EXPECT_TRUE(m_boxes.GetBoxes().empty());

    ASSERT_TRUE(m_widget.LoadSkinString(R"(<SKIN show_info="true"><ODD/><ODD/></SKIN>)", nullptr, 1.0));
    ASSERT_EQ(m_boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(m_boxes.GetBoxes()[0].informativeText,
              "Information logged while loading the skin:\n- Pre-Parsing the skin...\n- Parsing the string...\n"
              "- Skipping 'ODD': unknown tag\n- Skipping 'ODD': unknown tag\n"
              "- Pre-Linking objects (managing dynamic collections)...\n- Pre-Compiling Collections...\n"
              "- Storing objects information...\n- Setting up collections count...\n- Linking objects...\n"
              "- Executing Post Build Commands\n- Cleaning...\n- Executing Post Open Commands\n- Building widgets...\n"
              "- Skin loading successful");

    m_boxes.Clear();
    ASSERT_FALSE(m_widget.LoadSkinString(
        R"(<SKIN show_info="true"><ODD/><MODEL><PARAM id="gain"/><PARAM_LINK from="gain" to="missing"/></MODEL></SKIN>)", nullptr,
        1.0));
    ASSERT_EQ(m_boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(m_boxes.GetBoxes()[0].informativeText,
              "There were errors while loading the skin:\n- info: Pre-Parsing the skin...\n- info: Parsing the string...\n"
              "- info: Skipping 'ODD': unknown tag\n- info: Pre-Linking objects (managing dynamic collections)...\n"
              "- info: Pre-Compiling Collections...\n- info: Storing objects information...\n"
              "- info: Setting up collections count...\n- info: Linking objects...\n"
              "- error: missing: Unknown identifier (object does not exist).\n- info: Executing Post Build Commands\n"
              "- info: Cleaning...\n- info: Pre-Linking objects (managing dynamic collections)...\n"
              "- info: Pre-Compiling Collections...\n- info: Storing objects information...\n"
              "- info: Setting up collections count...\n- info: Linking objects...\n"
              "- info: Executing Post Build Commands\n- info: Cleaning...\n- info: Executing Post Open Commands\n"
              "- info: Building widgets...\n- error: Fatal error: skin loading failed");
}

TEST_F(SkinWidgetOnScreen, RightClickRunsTheSkinsActionOrTheOwnersFallbackAndControlClickCountsAsOne)
{
    int skinAction = 0;
    int fallback = 0;
    m_widget.GetSkinMouseTarget().SetFallbackCommand(new CFunctionCommand([&] { ++fallback; }), true);
    auto* background = new TestSupport::CTestGraphics(); // hit everywhere, so the root takes the clicks
    m_widget.SetBackgroundGraphics(background);
    EXPECT_EQ(background->GetSize().width, 320) << "the background takes the widget's size";
    ASSERT_TRUE(Open());

    Click(GUI::Native::ENativeEventType::RightMouseDown, GUI::Native::ENativeEventType::RightMouseUp, 0);
    EXPECT_EQ(fallback, 1) << "no skin action: the owner's command";
    m_widget.SetRightClickAction(new CFunctionCommand([&] { ++skinAction; }), true);
    Click(GUI::Native::ENativeEventType::RightMouseDown, GUI::Native::ENativeEventType::RightMouseUp, 0);
    Click(GUI::Native::ENativeEventType::LeftMouseDown, GUI::Native::ENativeEventType::LeftMouseUp,
          GUI::Native::ModifierFlags::kControl);
    Click(GUI::Native::ENativeEventType::LeftMouseDown, GUI::Native::ENativeEventType::LeftMouseUp, 0);
    EXPECT_EQ(skinAction, 2) << "a right click and a control click; a plain left click does nothing";
    EXPECT_EQ(fallback, 1);

    m_widget.ConnectRightClickAction(nullptr); // the owned action goes (ASan: no leak)
    EXPECT_NE(m_widget.GetRightClickAction(), nullptr) << "the fallback stands in again";
}

// A timer script that never ends froze the main thread for good: once the skin's scripts took more
// than half of 5 s, its timers stop, and the report says so.
TEST_F(SkinWidgetOnScreen, ATimerScriptThatHoldsTheThreadStopsTheSkinsTimersAndIsReported)
{
    ASSERT_TRUE(m_widget.LoadSkinString(kEndlessTimerSkin, nullptr, 1.0));
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Pump([&] { return !m_boxes.GetBoxes().empty(); }));
    EXPECT_EQ(m_boxes.GetBoxes()[0].messageText, "VSML Loading Error");
    EXPECT_NE(m_boxes.GetBoxes()[0].informativeText.find(
                  "- error: The skin's scripts took more than half of the main thread over 5 s: its timers are stopped"),
              std::string::npos)
        << m_boxes.GetBoxes()[0].informativeText;
    DataModel::ICaptureParam* runs = Param("runs");
    ASSERT_NE(runs, nullptr);
    const double stopped = runs->GetValue();
    EXPECT_GE(stopped, 2.0);
    // The skin's other timers still tick; its script timer does not run again.
    std::atomic<int> ticks{0};
    CFunctionCommand tick([&] { ++ticks; });
    System::ITimerProvider* timers = m_widget.GetSkinUI().GetModel().GetTimerProvider();
    timers->AddTimer(10, &tick);
    EXPECT_TRUE(Pump([&] { return ticks.load() >= 5; }));
    timers->RemoveTimer(&tick, false);
    EXPECT_EQ(runs->GetValue(), stopped);
    EXPECT_EQ(m_boxes.GetBoxes().size(), 1u);
}

// The links' first updates show and hide cells while the tree is laid out once, after all of them:
// at each zoom the skin opens as the one built showing what they end with, and what the layout
// tells of a cell's size is heard in the end and after a later change.
TEST_F(SkinWidgetOnScreen, CellsShownByTheFirstUpdatesOpenAsTheSkinBuiltShowingThem)
{
    for (const double zoom : {1.0, 1.5}) {
        SCOPED_TRACE(zoom);
        std::string geometry[2];
        for (const bool linked : {false, true}) {
            ASSERT_TRUE(m_widget.LoadSkinString(CountedStripsSkin(linked).c_str(), nullptr, zoom));
            ASSERT_TRUE(Open());
            TestSupport::AppendGeometry(*m_widget.GetLightWidget(), geometry[linked ? 1 : 0]);
            DataModel::ICaptureParam* heard = Param("heard");
            DataModel::ICaptureParam* width = Param("strips.width");
            ASSERT_NE(heard, nullptr);
            ASSERT_NE(width, nullptr);
            EXPECT_EQ(width->GetValue(), 20.0);
            EXPECT_EQ(heard->GetValue(), width->GetValue());
            if (linked) {
                Param("count")->SetValue(3.0);
                EXPECT_EQ(width->GetValue(), 20.0 + 2 + 20 + 2 + 24);
                EXPECT_EQ(heard->GetValue(), width->GetValue()) << "the cells tell of their sizes again";
            }
            m_widget.UnloadSkin();
            m_widget.Destroy();
        }
        EXPECT_EQ(geometry[1], geometry[0]);
        EXPECT_NE(geometry[0].find("hidden"), std::string::npos);
    }
}
