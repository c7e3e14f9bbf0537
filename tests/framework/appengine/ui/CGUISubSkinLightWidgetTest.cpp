// The sub-skin light widget without a window: when a new source loads (at once, through a posted
// request, or when loading is enabled again), the fallback to the default source, the confinement
// of file sources and the script trust of markup.
#include "framework/appengine/ui/CGUISubSkinLightWidget.h"

#include "framework/appengine/model/GetTypedObject.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/scripting/CASAppScriptEngine.h"
#include "framework/scripting/ScriptAccess.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Vesk::AppEngine {
namespace {

// Drives a sub-skin light widget against real files in a temporary folder, with an invoker that
// holds posted calls until the test runs them. A skin built here declares one string object whose
// id names it, so a test learns which source loaded by looking for that id in the inner model. A
// source set on the widget loads inside the call, waits in the invoker's queue while the outer
// model is enabled, or stays pending while loading is disabled. Failures show in the loaded
// result, in an empty inner model and in the recorded message boxes.
std::string Skin(const char* id)
{
    // The id goes in three times: as the object's id, as its default and in the list of required
    // objects. It is not escaped, so it must hold no quotes or angle brackets.
    return std::string(R"(<SKIN width="20" height="10"><MODEL><STRING id=")") + id + R"(" default=")" + id +
           R"("/><REQUIRED_OBJECTS object_ids=")" + id + R"("/></MODEL></SKIN>)";
}

// Member order matters here: the invoker is declared before the outer skin data that takes its
// address, and the parent before the widget added to it, so each outlives its user.
class SubSkin : public ::testing::Test {
protected:
    SubSkin() : m_outer(nullptr, &m_invoker, nullptr, nullptr, nullptr)
    {
        m_temp.WriteFile("skin/a.vsml", Skin("a"));
        m_temp.WriteFile("skin/b.vsml", Skin("b"));
        m_temp.WriteFile("skin/default.vsml", Skin("default"));
        // This one lies beside the skin folder, not in it, for the tests of confinement and of
        // shared folders.
        m_temp.WriteFile("elsewhere/c.vsml", Skin("c"));
        auto* context = new CSkinParserContext();
        context->m_skinFolder = m_temp.Sub("skin");
        CSkinUIElementsHandler::CHandlerState layout;
        // The container frame names the same parent the widget is added to below; the first test
        // checks that GetParent still gives it after a load.
        layout.m_containerFrame.lightWidget = &m_parent;
        m_widget = std::make_unique<CGUISubSkinLightWidget>(m_outer, nullptr, layout, context);
        m_parent.AddChild(m_widget.get(), 0, nullptr);
        // With messages on, an empty list of boxes means that nothing was reported, not that
        // reporting was off.
        m_widget->SetShowMessages(true);
    }
    ~SubSkin() override
    {
        // The parent was given a bare pointer, so the widget is taken out before it is destroyed.
        // A test that has already done both leaves m_widget empty, and null is passed here.
        m_parent.RemoveChild(m_widget.get());
        m_widget.reset();
    }

    // The skin the inner model holds ("a", "b" ...), "" when none.
    std::string Loaded()
    {
        // Only these five ids are known: a skin with any other id would read as "", just like no
        // skin at all. A new test file must therefore reuse one of them, whatever its file name.
        for (const char* id : {"a", "b", "c", "default", "markup"})
            if (GetTypedObject<DataModel::IConstCaptureString>(m_widget->GetSkinUI().GetModel().GetObjects(), id, false))
                return id;
        return "";
    }
    // Makes SetSource post its request, as while the outer skin runs.
    void RunOuterSkin() { m_outer.GetModel().SetEnabled(true); }

    // Declared first, so it exists before the widget is built and is still there while the widget
    // is destroyed.
    TestSupport::CRecordingMessageBoxes m_boxes;
    TestSupport::CTempFolder m_temp;
    TestSupport::CQueueInvoker m_invoker;
    CGUISkinData m_outer;
    CInternalSkinLightWidget m_parent;
    // Held by pointer so that a test can destroy the widget early, while its request is still
    // queued.
    std::unique_ptr<CGUISubSkinLightWidget> m_widget;
};

TEST_F(SubSkin, ASourceLoadsAtOnceWhileTheOuterSkinIsStoppedAndTheSameSourceAgainDoesNothing)
{
    m_widget->SetFileSource("a.vsml");
    EXPECT_TRUE(m_widget->GetLoadedResult());
    EXPECT_EQ(Loaded(), "a");
    EXPECT_EQ(m_widget->GetParent(), &m_parent);
    // A reload would now fail.
    m_temp.WriteFile("skin/a.vsml", "<SKIN><MODEL><PARAM_LINK from=\"x\" to=\"y\"/></MODEL></SKIN>");
    // The text differs from "a.vsml" but names the same file, so the sources must be compared as
    // resolved paths. A plain text compare would reload the file just rewritten, and Loaded()
    // would no longer give "a".
    m_widget->SetFileSource("./a.vsml");
    EXPECT_TRUE(m_widget->GetLoadedResult());
    EXPECT_EQ(Loaded(), "a");
    // Nothing went through the invoker: the load was finished when SetFileSource returned.
    EXPECT_EQ(m_invoker.GetPostCount(), 0);
    EXPECT_TRUE(m_boxes.GetBoxes().empty());
}

TEST_F(SubSkin, WhileTheOuterSkinRunsASourceLoadsThroughAPostedRequest)
{
    RunOuterSkin();
    m_widget->SetFileSource("a.vsml");
    // The request is only queued at this point; the inner model stays empty until the invoker runs
    // it.
    EXPECT_EQ(Loaded(), "");
    EXPECT_EQ(m_widget->GetQueuedRequestCount(), 1U);
    EXPECT_EQ(m_invoker.RunPending(), 1);
    EXPECT_EQ(Loaded(), "a");
    EXPECT_EQ(m_widget->GetQueuedRequestCount(), 0U);
    // A request still waiting when the widget goes does nothing.
    m_widget->SetFileSource("b.vsml");
    // Same order as in the destructor: out of the parent first, then destroyed.
    m_parent.RemoveChild(m_widget.get());
    m_widget.reset();
    // The call is still in the queue and does run, hence the count of 1, but the widget is gone by
    // then, so the call must find that out without touching it.
    EXPECT_EQ(m_invoker.RunPending(), 1);
}

TEST_F(SubSkin, WithLoadingDisabledOnlyTheLastSourceLoadsOnceWhenEnabled)
{
    m_widget->SetLoadEnabled(false);
    m_widget->SetFileSource("a.vsml");
    m_widget->SetFileSource("b.vsml");
    EXPECT_EQ(Loaded(), "");
    // Only one source is kept while loading is off: "b.vsml" has replaced "a.vsml", which is never
    // loaded.
    EXPECT_TRUE(m_widget->HasPendingRequest());
    m_widget->SetLoadEnabled(true);
    EXPECT_EQ(Loaded(), "b");
    EXPECT_FALSE(m_widget->HasPendingRequest());
    // The outer skin is stopped here, so enabling loads inside the call and posts nothing.
    EXPECT_EQ(m_invoker.GetPostCount(), 0);
    // Disabling again does not unload.
    m_widget->SetLoadEnabled(false);
    EXPECT_EQ(Loaded(), "b");
}

TEST_F(SubSkin, TheOpenCommandHoldsALoadBackUntilLoadingIsEnabled)
{
    m_widget->SetLoadEnabled(false);
    m_widget->SetDefaultSource("a.vsml");
    EXPECT_TRUE(m_widget->PreParseFile("a.vsml", nullptr));
    // The caller owns the command that NewOpenCommand returns.
    std::unique_ptr<CGUISubSkinLightWidget::OpenCommand> open(m_widget->NewOpenCommand());
    // True here does not mean loaded: the command succeeds while the load is held back, as the
    // next check shows.
    EXPECT_TRUE(open->Execute());
    EXPECT_EQ(Loaded(), "");
    m_widget->SetLoadEnabled(true);
    EXPECT_EQ(Loaded(), "a");
}

TEST_F(SubSkin, AMissingFileFallsBackToTheDefaultWithoutAMessageBox)
{
    m_widget->SetDefaultSource("default.vsml");
    m_widget->SetFileSource("missing.vsml");
    // The result is that of the fallback's load, so it is true although the requested file does
    // not exist. SetFallbackToDefault is not needed for a missing file, unlike for broken markup
    // in the next test.
    EXPECT_TRUE(m_widget->GetLoadedResult());
    EXPECT_EQ(Loaded(), "default");
    EXPECT_TRUE(m_boxes.GetBoxes().empty());
}

TEST_F(SubSkin, BrokenMarkupFallsBackOnlyWithFallbackToDefault)
{
    m_widget->SetShowMessages(false);
    m_widget->SetDefaultSource("default.vsml");
    // The link joins two names that the model does not declare, so the markup is read but its load
    // fails.
    m_widget->SetStringSource("<SKIN><MODEL><PARAM_LINK from=\"x\" to=\"y\"/></MODEL></SKIN>");
    EXPECT_FALSE(m_widget->GetLoadedResult());
    EXPECT_EQ(Loaded(), "");
    m_widget->SetFallbackToDefault(true);
    // "x" and "y" are swapped to make this a different text: setting the same source again does
    // nothing, so repeating the first markup would not try the fallback.
    m_widget->SetStringSource("<SKIN><MODEL><PARAM_LINK from=\"y\" to=\"x\"/></MODEL></SKIN>");
    EXPECT_TRUE(m_widget->GetLoadedResult());
    EXPECT_EQ(Loaded(), "default");
    // After the fallback the widget still reports the source it was asked for, the markup, and not
    // the default file that it shows.
    EXPECT_STREQ(m_widget->GetFileSource(), nullptr);
    EXPECT_NE(m_widget->GetStringSource(), nullptr);
}

TEST_F(SubSkin, AFileSourceOutsideTheSkinFoldersIsRefused)
{
    CModelState state;
    // The same file in two spellings, an absolute path and one that climbs out of the skin folder;
    // both must be refused.
    for (const std::string& source : {m_temp.Sub("elsewhere/c.vsml"), std::string("../elsewhere/c.vsml")}) {
        m_widget->SetSource(source.c_str(), CGUISubSkinLightWidget::kFileSource, &state);
        EXPECT_FALSE(m_widget->GetLoadedResult()) << source;
        EXPECT_EQ(Loaded(), "") << source;
    }
    // One box for each refusal. This is an assert because the next check reads the first box.
    ASSERT_EQ(m_boxes.GetBoxes().size(), 2U);
    EXPECT_NE(m_boxes.GetBoxes()[0].informativeText.find("outside the skin folders"), std::string::npos)
        << m_boxes.GetBoxes()[0].informativeText;
    // A shared skins folder lets it in.
    m_widget->SetSharedSkinFolders({m_temp.Sub("elsewhere")});
    m_widget->SetSource(m_temp.Sub("elsewhere/c.vsml").c_str(), CGUISubSkinLightWidget::kFileSource, &state);
    EXPECT_EQ(Loaded(), "c");
}

// A root folder only resolves relative sources: it must lie inside the skin folders itself.
TEST_F(SubSkin, ARootPathOutsideTheSkinFoldersIsRefused)
{
    // The file is d.vsml but its id is "b", because Loaded() does not know "d".
    m_temp.WriteFile("skin/inner/d.vsml", Skin("b"));
    CModelState state;
    m_widget->SetRootPath(m_temp.Sub("skin/inner").c_str());
    m_widget->SetSource("d.vsml", CGUISubSkinLightWidget::kFileSource, &state);
    EXPECT_EQ(Loaded(), "b");
    // Refused, the root leaves the source in the skin folder, where there is no such file.
    for (const std::string& root : {m_temp.Sub("elsewhere"), m_temp.Sub("skin/../elsewhere"), std::string("/")}) {
        m_widget->SetRootPath(root.c_str());
        // Each source is chosen so that it would reach c.vsml if the root were taken. For the root
        // "/" that is the file's full path without its first slash: "/t/elsewhere/c.vsml" becomes
        // "t/elsewhere/c.vsml".
        m_widget->SetSource(root == "/" ? m_temp.Sub("elsewhere/c.vsml").substr(1).c_str() : "c.vsml",
                            CGUISubSkinLightWidget::kFileSource, &state);
        // The "b" loaded earlier is gone too: a failed load leaves the inner model empty.
        EXPECT_EQ(Loaded(), "") << root;
    }
}

// What a script of the inner model answers when it runs a command.
std::string RunSystem(CGUISubSkinLightWidget& widget)
{
    // The cast is unchecked and relies on the model's engine being the AngelScript one; a null
    // engine stays null and is caught below.
    auto* engine =
        static_cast<AppEngineAngelScript::CASAppScriptEngine*>(widget.GetSkinUI().GetModel().GetOrCreateScriptEngine());
    if (engine == nullptr ||
        !engine->AddScriptSection("skin", R"(
            string Call() { try { return "" + system("true"); } catch { return getExceptionInfo(); } return ""; }
        )",
                                  nullptr, 0) ||
        !engine->Build(nullptr))
        return "<no engine>";
    // The bracketed texts returned on a failed step differ from the refusal text, so a broken
    // setup fails the caller's check instead of passing for a refusal.
    std::string result;
    // The result is written straight into a std::string, so the expression must be compiled and
    // run with the script type "string".
    const int typeId = engine->GetEngine().GetScriptEngine()->GetTypeIdByDecl("string");
    std::unique_ptr<AngelScriptEngine::IASScript> script(
        engine->GetEngine().CompileExpression("return Call();", typeId, nullptr));
    if (!script || !script->RunWithResult(&result, typeId, nullptr))
        return "<no run>";
    return result;
}

// Trust belongs to the file: markup, and a file from a shared skins folder, run without.
TEST_F(SubSkin, MarkupNeverReachesTheMachineEvenInsideATrustedSkin)
{
    Graphics::CSkinFileAccess access;
    access.SetTrusted(true);
    access.SetSkinFolder(m_temp.Sub("skin"));
    // Access is set on the outer model before the inner file loads, and the file from the skin
    // folder takes its trust from there.
    m_outer.GetModel().SetFileAccess(access);
    m_widget->SetFileSource("a.vsml");
    EXPECT_TRUE(m_widget->GetSkinUI().GetModel().AreScriptsTrusted());
    CModelState state;
    m_widget->SetSource(Skin("markup").c_str(), CGUISubSkinLightWidget::kStringSource, &state);
    // Asserted first, because the trust flag of an empty model would say nothing about the markup.
    ASSERT_EQ(Loaded(), "markup");
    EXPECT_FALSE(m_widget->GetSkinUI().GetModel().AreScriptsTrusted());
    // The flag alone is not enough: a script is really run, and the exception it catches must
    // carry the refusal text.
    EXPECT_EQ(RunSystem(*m_widget), AngelScriptEngine::kFileAccessRefusedText);
    m_widget->SetSharedSkinFolders({m_temp.Sub("elsewhere")});
    m_widget->SetSource(m_temp.Sub("elsewhere/c.vsml").c_str(), CGUISubSkinLightWidget::kFileSource, &state);
    ASSERT_EQ(Loaded(), "c");
    EXPECT_FALSE(m_widget->GetSkinUI().GetModel().AreScriptsTrusted());
    EXPECT_EQ(RunSystem(*m_widget), AngelScriptEngine::kFileAccessRefusedText);
}

} // namespace
} // namespace Vesk::AppEngine
