// One opening of the settings dialog from plain values: the asked-for tab (the first output page
// after every input page), Ok writing the values back and Cancel not, the layout saved either way
// and restored at the next opening.
#include <gtest/gtest.h>

#include "audio/plugin/settingsgui/CPluginSettingsRun.h"
#include "tests/audio/plugin/settingsgui/SettingsFixture.h"

namespace Vesk::Audio::Plugin {
namespace {

using namespace SettingsTest;

// The core's input parameters are writable: a list of them, as the core hands it over.
class CWritableParams : public Containers::IVector<DataModel::ICaptureParam> {
public:
    // Each record sits in its own allocation, so references from GetAt and Record stay good while
    // the vector grows.
    explicit CWritableParams(int count)
    {
        for (int i = 0; i < count; ++i)
            m_params.push_back(std::make_unique<DataModel::Objects::CCaptureParam>());
    }
    int GetCount() const override { return static_cast<int>(m_params.size()); }
    const DataModel::ICaptureParam& GetAt(int index) const override { return *m_params[static_cast<std::size_t>(index)]; }
    DataModel::ICaptureParam& GetAt(int index) override { return *m_params[static_cast<std::size_t>(index)]; }
    // Gives the concrete record, through which the fixture reaches GetInfoRecord to name the
    // parameter.
    DataModel::Objects::CCaptureParam& Record(int index) { return *m_params[static_cast<std::size_t>(index)]; }

private:
    std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> m_params;
};

// Owns what the request points to and outlives every run made from it. 64 inputs make two pages
// and 10 outputs one; with "General" in front the output page is tab 3.
struct SRunData {
    SRunData() : outputs(10)
    {
        for (int i = 0; i < inputParams.GetCount(); ++i)
            inputParams.Record(i).GetInfoRecord().SetName("In");
        inputSettings.GetVector().SetCount(64, false);
        request.title = "Lumbra Current Preset Settings";
        request.messages = &outputs.message;
        request.skinFile = "mine.xml";
        request.inputParams = &inputParams;
        request.inputSettings = &inputSettings;
        request.outputParams = &outputs.params;
        request.outputSettings = &outputs.settings;
        request.useGlobalSkin = &useGlobalSkin;
        request.layout = &layout;
    }
    // Runs the dialog; answer works it while it is modal.
    bool Run(const std::function<void(CPluginSettingsDialog&)>& answer)
    {
        // A fresh run and dialog for each opening: what passes from one to the next goes through
        // `request` and the objects it points to, above all `layout`.
        CPluginSettingsRun run(request);
        GUI::Native::CNativeLoop::Main().Post([&] { answer(run.GetDialog()); }, GUI::Native::kModalPanelRunLoopMode);
        const bool accepted = run.Run();
        // Drained while `run` is still alive, so posted work that refers to the dialog finds it.
        DrainLoop();
        return accepted;
    }

    CWritableParams inputParams{64};
    CInputSettings inputSettings;
    SParamsAndSettings outputs;
    bool useGlobalSkin = false;
    Serialization::CMemDataObject layout;
    SPluginSettingsRequest request;
};

// Changes both values Ok has to write back, the flag from false to true and the path from
// "mine.xml" to "other.xml", so that the checks can tell a write from none.
void SwitchOnUseGlobalSkin(CPluginSettingsDialog& dialog)
{
    auto& control = dialog.GetGeneralPage().GetUseGlobalBox()->GetControl();
    control.BeginCapture();
    control.SetPosition(1.0);
    control.EndCapture();
    dialog.GetGeneralPage().GetPathBox().GetTextValue().SetValue("other.xml");
}

TEST(PluginSettingsRun, OkWritesBackCancelDoesNotAndTheLayoutIsKeptEitherWay)
{
    SRunData data;
    data.request.tab = CPluginSettingsRun::kFirstOutputTab;
    std::string shown;
    EXPECT_FALSE(data.Run([&](CPluginSettingsDialog& dialog) {
        // The label is read here because the dialog is gone once Run has returned. With no tab
        // selected, an index of -1 would make `at` throw instead of reading outside the labels.
        shown = dialog.GetTabLabels().at(static_cast<std::size_t>(dialog.GetTabs().GetSelectedTab()));
        EXPECT_STREQ(dialog.GetTitle(), "Lumbra Current Preset Settings");
        SwitchOnUseGlobalSkin(dialog);
        dialog.GetCancelButton().Click();
    }));
    EXPECT_EQ(shown, "Control Output") << "after both input pages";
    EXPECT_FALSE(data.useGlobalSkin);
    EXPECT_EQ(data.request.skinFile, "mine.xml");
    std::int32_t tab = -1;
    ASSERT_TRUE(data.layout.ReadInt("tab", tab));
    // "General", two input pages, then this one: the tab is stored although Cancel refused the
    // values.
    EXPECT_EQ(tab, 3);

    // No particular tab is asked for now, so the stored 3 decides.
    data.request.tab = CPluginSettingsRun::kKeepTab;
    EXPECT_TRUE(data.Run([&](CPluginSettingsDialog& dialog) {
        shown = dialog.GetTabLabels().at(static_cast<std::size_t>(dialog.GetTabs().GetSelectedTab()));
        SwitchOnUseGlobalSkin(dialog);
        // Moves off the restored tab, so that the layout saved by this run can be told from the
        // one before.
        dialog.GetTabs().SelectTab(1);
        dialog.GetOkButton().Click();
    }));
    EXPECT_EQ(shown, "Control Output") << "the restored tab";
    EXPECT_TRUE(data.useGlobalSkin);
    EXPECT_EQ(data.request.skinFile, "other.xml");
    ASSERT_TRUE(data.layout.ReadInt("tab", tab));
    EXPECT_EQ(tab, 1);
}

TEST(PluginSettingsRun, MissingListsAndMessageGiveAnEmptyDialog)
{
    // Nothing but `skinSelection` is set below, so the run has to manage without lists, a message,
    // a flag to write back or a layout to save into.
    SPluginSettingsRequest request;
    request.skinSelection = false;
    CPluginSettingsRun run(request);
    EXPECT_TRUE(run.GetDialog().GetInputPages().empty());
    EXPECT_TRUE(run.GetDialog().GetOutputPages().empty());
    EXPECT_FALSE(run.GetDialog().HasGeneralTab());
    GUI::Native::CNativeLoop::Main().Post([&] { run.GetDialog().GetOkButton().Click(); }, GUI::Native::kModalPanelRunLoopMode);
    EXPECT_TRUE(run.Run());
    EXPECT_EQ(run.GetDialog().GetTabs().GetTabCount(), 0);
    DrainLoop();
}

} // namespace
} // namespace Vesk::Audio::Plugin
