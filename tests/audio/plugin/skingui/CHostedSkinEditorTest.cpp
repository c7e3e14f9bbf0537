// The hosted skin editor over a fake hosted plug-in, and the customisation hooks every skin of the
// editor sees: custom widget types, custom actions and defines.
#include "audio/plugin/skingui/CHostedSkinEditor.h"

#include <gtest/gtest.h>

#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/appengine/model/ICustomAppModel.h"
#include "framework/appengine/ui/ICustomWidgetFactory.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/plugin/CFakeDataPaths.h"
#include "tests/support/plugin/CFakeHostedPlugin.h"

using namespace Vesk;
using Audio::Plugin::CAudioPluginSkinGUI;
using Audio::Plugin::CHostedSkinEditor;

namespace {

// Follows the connection count through one editor's life: 1 after Construct, still 1 when the same
// plug-in is set again, 2 for another plug-in, 3 for null, and still 3 for a second null. Only a
// change of pointer counts.
TEST(HostedSkinEditor, ConnectingTheSamePluginTwiceDoesNothingAndNullDisconnects)
{
    // Both plug-ins are declared before the editor, so they outlive it; the editor is handed plain
    // pointers to them.
    TestSupport::CFakeAudioPlugin plugin(2, 2);
    TestSupport::CFakeAudioPlugin other(1, 1);
    std::unique_ptr<Audio::Plugin::IHostedSkinEditor> editor = CHostedSkinEditor::Construct(&plugin, 1.5);
    ASSERT_NE(editor, nullptr);
    // The cast is unchecked and relies on Construct returning a CHostedSkinEditor.
    auto& hosted = static_cast<CHostedSkinEditor&>(*editor);
    EXPECT_EQ(hosted.GetHostedPlugin(), &plugin);
    // Construct connects the plug-in it is given, and that first connection already counts as a
    // change.
    EXPECT_EQ(hosted.GetConnectionChanges(), 1);
    EXPECT_TRUE(hosted.GetController().IsHosted());
    // The host's zoom applies even when the editor does not follow it.
    hosted.GetController().SetFollowHostZoom(false);
    EXPECT_DOUBLE_EQ(hosted.GetController().GetEffectiveZoom(), 1.5);

    editor->SetHostedPlugin(&plugin);
    EXPECT_EQ(hosted.GetConnectionChanges(), 1);
    editor->SetHostedPlugin(&other);
    EXPECT_EQ(hosted.GetConnectionChanges(), 2);
    editor->SetHostedPlugin(nullptr);
    EXPECT_EQ(hosted.GetHostedPlugin(), nullptr);
    EXPECT_EQ(hosted.GetConnectionChanges(), 3);
    // Null is compared like any other pointer, so disconnecting twice counts once.
    editor->SetHostedPlugin(nullptr);
    EXPECT_EQ(hosted.GetConnectionChanges(), 3);
}

// The path is only recorded here: the controller reports it and leaves the default skin, yet the
// load count stays 0, so the file need not exist.
TEST(HostedSkinEditor, TheHostedSkinFileIsTheEditorsWithoutAReload)
{
    auto editor = CHostedSkinEditor::Construct(nullptr, 1.0);
    auto& hosted = static_cast<CHostedSkinEditor&>(*editor);
    editor->SetHostedSkinFile("/skins/hosted.xml");
    EXPECT_EQ(hosted.GetController().GetSkinFile(), "/skins/hosted.xml");
    EXPECT_FALSE(hosted.GetController().IsUsingDefault());
    EXPECT_EQ(hosted.GetController().GetLoadCount(), 0);
    // Repeated calls must give the same object, so a caller may keep the reference.
    EXPECT_EQ(&editor->GetHostedEditor(), &editor->GetHostedEditor());
}

// Counts the factories destroyed.
class CCountedWidgetFactory : public AppEngine::ICustomWidgetFactory {
public:
    explicit CCountedWidgetFactory(int& destroyed) : m_destroyed(destroyed) {}
    ~CCountedWidgetFactory() override { ++m_destroyed; }
    Core::IMessageLog* SetMessageLog(Core::IMessageLog* /*log*/) override { return nullptr; }
    AppEngine::ICustomWidget* CreateWidget(const Containers::IConstNamedAttributes& /*attributes*/) const override
    {
        return nullptr;
    }

private:
    // Refers to the test's counter, which must outlive the factory because the destructor writes
    // to it.
    int& m_destroyed;
};

class CountedActionFactory : public AppEngine::CBaseCustomActionFactory {
public:
    explicit CountedActionFactory(int& destroyed) : m_destroyed(destroyed) {}
    ~CountedActionFactory() override { ++m_destroyed; }
    // A clone counts into the same integer, so destroying one would raise the total too.
    AppEngine::ICustomActionFactory* Clone() const override { return new CountedActionFactory(m_destroyed); }
    AppEngine::ICustomAction* CreateAction(const Containers::IConstNamedAttributes& /*attributes*/) override { return nullptr; }

private:
    int& m_destroyed;
};

TEST(EditorHooks, ATakenNameRefusesTheFactoryAndDestroysAnOwnedOne)
{
    int widgetsDestroyed = 0;
    int actionsDestroyed = 0;
    {
        // The inner scope ends the editor's life before the last checks, while the counters still
        // exist.
        CAudioPluginSkinGUI editor;
        EXPECT_TRUE(
            editor.RegisterCustomWidgetFactory("PLUGIN_EDITOR_WIDGET", new CCountedWidgetFactory(widgetsDestroyed), true));
        // Passing true hands over ownership even when the call fails: the refused factory is
        // destroyed at once, so the caller must not delete it.
        EXPECT_FALSE(
            editor.RegisterCustomWidgetFactory("PLUGIN_EDITOR_WIDGET", new CCountedWidgetFactory(widgetsDestroyed), true));
        EXPECT_EQ(widgetsDestroyed, 1);
        AppEngine::ICustomAppModel& model = editor.GetCustomAppModel();
        // The name is taken through the model and then refused through the editor, which shows
        // that both routes check the same names.
        EXPECT_TRUE(model.RegisterCustomActionFactory("probe_action", new CountedActionFactory(actionsDestroyed), true));
        EXPECT_FALSE(editor.RegisterCustomActionFactory("probe_action", new CountedActionFactory(actionsDestroyed), true));
        EXPECT_EQ(actionsDestroyed, 1);
    }
    // The refused factory made 1, and the registered one, destroyed with the editor, makes 2.
    EXPECT_EQ(widgetsDestroyed, 2);
    EXPECT_EQ(actionsDestroyed, 2);
}

TEST(EditorHooks, ADefineSetTwiceKeepsTheSecondValueAndReachesTheSkinAtTheNextLoad)
{
    TestSupport::CTempFolder folder;
    // The parameter's default is the LEVEL define, filled in on loading, so its value tells which
    // define that load saw.
    folder.WriteFile("Skins/default.xml",
                     R"(<SKIN><MODEL><PARAM id="probe" max="100" default="$LEVEL$" exposed="true"/></MODEL></SKIN>)");
    TestSupport::CFakeDataPaths paths;
    paths.skins = folder.Sub("Skins");
    paths.defaultSkin = folder.Sub("Skins/default.xml");
    Audio::Plugin::CGUIConnections connections;
    connections.paths = &paths;
    GUI::Native::CNativeView content;
    content.SetFrame({0, 0, 100, 100});
    GUI::Native::CNativeWindow window(&content);
    // Declared last, so it is destroyed before the view, window and connections it was given.
    CAudioPluginSkinGUI editor;
    editor.SetDefine("LEVEL", "10");
    // Set through the model this time: 20 replaces the editor's 10, so both routes write to the
    // same define.
    editor.GetCustomAppModel().SetDefine("LEVEL", "20");
    editor.SetConnections(&connections);
    ASSERT_TRUE(editor.Open(&content));
    auto probe = [&editor] {
        auto* param = AppEngine::GetTypedObject<DataModel::ICaptureParam>(
            editor.GetSkinWidget().GetSkinUI().GetModel().GetObjects(), "probe", false);
        // A missing parameter gives -1, which matches no expected value, so the check fails
        // without dereferencing null.
        return param != nullptr ? param->GetValue() : -1.0;
    };
    EXPECT_DOUBLE_EQ(probe(), 20.0);

    editor.SetDefine("LEVEL", "30");
    EXPECT_DOUBLE_EQ(probe(), 20.0) << "nothing before the next load";
    // Connecting and opening again loads the skin anew, which is when 30 replaces 20.
    editor.SetConnections(&connections);
    ASSERT_TRUE(editor.Open(&content));
    EXPECT_DOUBLE_EQ(probe(), 30.0);
    // Clears the editor's pointer while the connections still exist.
    editor.SetConnections(nullptr);
}

} // namespace
