// The built-in effects' editors: every effect finds its skin in its folder of shared components of
// the mixer's data folder (copied beside this program), opens it without a message, and shows each
// parameter by the control its kind asks for (a knob with its range, a switch for two states, a list
// for a few values); the Compressor's editor is written as effect-editor.png for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/IPluginEditor.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "product/effects/BuiltInEffectsRegistry.h"
#include "product/entry/ProductEntry.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"
#include "tests/support/gui/CScriptedPanels.h"
#include "tests/support/gui/WindowPixels.h"
#include "tests/support/mixer/CMixerEditor.h"

using namespace Vesk;
using namespace std::chrono_literals;

namespace {

std::string PictureFolder()
{
    return TestSupport::ProgramFolder();
}

std::string Messages(const TestSupport::CRecordingMessageBoxes& boxes)
{
    return boxes.GetText();
}

class EffectEditors : public testing::Test {
protected:
    // Runs before each test body, so the user folders call comes before any plugin is created.
    // Only the call matters here; its result is dropped.
    EffectEditors() { (void)TestSupport::CMixerEditor::UserFolders(); }

    // The caller owns the object. The cast is right only because the interface asked for is the
    // very type cast to, so the two must change together. A null result stays null and is caught
    // by the test's assertion.
    static std::unique_ptr<Audio::Plugin::IAudioPlugin> Create(const char* classId)
    {
        return std::unique_ptr<Audio::Plugin::IAudioPlugin>(
            static_cast<Audio::Plugin::IAudioPlugin*>(Runtime::CreateObject(classId, Audio::Plugin::IAudioPlugin::InterfaceId)));
    }
    // Neither downcast is checked and the GUI pointer is dereferenced directly, so the plugin must
    // be a CAudioPluginFromCore whose custom GUI is a skin GUI. The test asserts that an editor
    // exists before it comes here.
    static Audio::Plugin::CAudioPluginSkinGUI& EditorOf(Audio::Plugin::IAudioPlugin& plugin)
    {
        auto& internals = static_cast<Audio::Plugin::CAudioPluginFromCore&>(plugin).GetInternals();
        return static_cast<Audio::Plugin::CAudioPluginSkinGUI&>(*internals.GetCustomGUI());
    }
    // Gives -1 when the skin has no object of that id. The test expects 0 or 1, so a missing cell
    // or a misspelt id fails instead of passing as a hidden control.
    static double Displayed(Audio::Plugin::IAudioPlugin& plugin, const std::string& id)
    {
        auto* shown = AppEngine::GetTypedObject<DataModel::ICaptureParam>(
            EditorOf(plugin).GetSkinWidget().GetSkinUI().GetModel().GetObjects(), id.c_str(), false);
        return shown != nullptr ? shown->GetValue() : -1.0;
    }

    // One recorder serves the whole loop and is not emptied between effects, so a message from one
    // effect also fails the check for those after it.
    TestSupport::CRecordingMessageBoxes m_boxes;
    TestSupport::CScriptedPanels m_panels;
};

} // namespace

TEST_F(EffectEditors, EveryBuiltInOpensItsEditorCleanWithAControlForEachParameterKind)
{
    // Must come before the first Create, which looks classes up by id.
    ASSERT_TRUE(ProductEntry::RegisterProductFactory());
    for (const auto& row : Audio::Plugin::GetBuiltInEffectRows()) {
        SCOPED_TRACE(row.effectName);
        std::unique_ptr<Audio::Plugin::IAudioPlugin> plugin = Create(row.classId);
        ASSERT_NE(plugin, nullptr);
        ASSERT_NE(plugin->GetEditor(), nullptr) << "no skin in the effect's folder of shared components";
        // Locals are destroyed in reverse order: the window goes before the view it points to, and
        // both go before the plugin.
        GUI::Native::CNativeView content;
        GUI::Native::CNativeWindow window(&content);
        content.SetFrame({0, 0, 400, 300});
        ASSERT_TRUE(plugin->GetEditor()->Open(&content)) << Messages(m_boxes);
        EXPECT_TRUE(m_boxes.GetBoxes().empty()) << Messages(m_boxes);
        const Audio::Plugin::ICustomPluginGUI::CSize size = plugin->GetEditor()->GetSize();
        EXPECT_GT(size.width, 100);
        EXPECT_GT(size.height, 100);
        // The cell of each parameter shows exactly the control its kind asks for.
        const auto* params = plugin->GetProcessor()->GetParams();
        ASSERT_NE(params, nullptr);
        for (int i = 0; i < params->GetCount(); ++i) {
            const auto& info = params->GetAt(i).GetInfo();
            const bool integer = info.GetValueType() == DataModel::Objects::kParamInteger;
            // Both ends count: a range of 0 to 3 gives 4 values. Other types get 0, which matches
            // neither test below.
            const double values = integer ? info.GetMax() - info.GetMin() + 1.0 : 0.0;
            const bool twoStates = info.GetValueType() == DataModel::Objects::kParamBoolean ||
                                   info.GetValueType() == DataModel::Objects::kParamTrigger || (integer && values == 2.0);
            // Three to 24 values make a list. An integer with 25 values, or with just one, falls
            // through to the knob.
            const bool list = integer && values > 2.0 && values <= 24.0;
            const std::string cell = "p" + std::to_string(i);
            SCOPED_TRACE(info.GetName());
            // Exactly one of switch, list and knob may be shown, and the range goes with the knob.
            // For parameter 0 as an integer from 0 to 1, p0_as_switch.display must be 1 and the
            // other three 0.
            EXPECT_EQ(Displayed(*plugin, cell + "_as_switch.display"), twoStates ? 1.0 : 0.0);
            EXPECT_EQ(Displayed(*plugin, cell + "_as_list.display"), list ? 1.0 : 0.0);
            EXPECT_EQ(Displayed(*plugin, cell + "_as_knob.display"), twoStates || list ? 0.0 : 1.0);
            EXPECT_EQ(Displayed(*plugin, cell + "_range.display"), twoStates || list ? 0.0 : 1.0);
        }
        if (std::string(row.effectName) == "Compressor") {
            // Opened again over a view of the editor's own size, as its window would be.
            plugin->GetEditor()->Close();
            content.SetFrame({0, 0, static_cast<double>(size.width), static_cast<double>(size.height)});
            ASSERT_TRUE(plugin->GetEditor()->Open(&content)) << Messages(m_boxes);
            (void)window.DisplayIfNeeded();
            // Stops here on null, since the backing is dereferenced to write the picture.
            ASSERT_NE(window.GetBacking(), nullptr);
            const std::string path = PictureFolder() + "/effect-editor.png";
            EXPECT_TRUE(TestSupport::WriteBackingPNG(*window.GetBacking(), path.c_str())) << path;
        }
        // Closes while the view and the plugin still exist. For the Compressor this matches its
        // second Open.
        plugin->GetEditor()->Close();
    }
}
