// The settings dialog: how settings are divided into pages and tabs (never more than eight MIDI
// tabs, never an empty side without one), the tab labels and the rows of each page, the initial
// tab without "General", the answers of Ok, Cancel and Escape, and its saved state. An output page
// is written as "plugin-settings-dialog.png" next to the test binary for a person to look at.
#include <gtest/gtest.h>

#include "audio/plugin/settingsgui/CPluginSettingsDialog.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/KeyTranslation.h"
#include "tests/audio/plugin/settingsgui/SettingsFixture.h"
#include "tests/support/gui/WindowPixels.h"

namespace Vesk::Audio::Plugin {
namespace {

using namespace SettingsTest;
using Paging = CPluginSettingsDialog::SPaging;

// Settings that make the given number of pages on their own: 32 rows a page.
int CountFor(int pages)
{
    return pages * CPluginSettingsDialog::kRowsPerPage;
}

// Owns what the dialog works on. Each test declares it before the dialog, so it is destroyed after
// it and the pointer to `refresh` stays good.
struct SDialogData {
    SDialogData(int inputs, int outputs) : in(inputs), out(outputs) {}
    // Without a refresh rate the dialog gets a null pointer in its place; together with a disabled
    // skin selection this leaves out "General".
    std::unique_ptr<CPluginSettingsDialog> Make(bool refreshRate)
    {
        return std::make_unique<CPluginSettingsDialog>(in.message, skinPath, in.params, in.settings, out.params, out.settings,
                                                       refreshRate ? &refresh : nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    SParamsAndSettings in;
    SParamsAndSettings out;
    DataModel::CCaptureText skinPath{"skin.xml"};
    SettingsValues::CDoubleValue refresh;
};

void PressEscape(CPluginSettingsDialog& dialog)
{
    for (const bool press : {true, false}) {
        GUI::Native::NativeEvent event;
        GUI::Native::TranslateKey(event, 0xff1b, 0, press);
        // The press may already close the dialog, so the release goes out only while there is
        // still a native window to take it.
        if (dialog.IsCreated())
            (void)static_cast<GUI::Native::CNativeWindow*>(dialog.GetNativeHandle())->SendEvent(event);
    }
}

TEST(PluginSettingsDialog, PagesHoldAbout32RowsAndEightTabsAtMost)
{
    struct Case {
        int count;
        int pages;
    };
    // A further page starts only once 12 rows stand past a full 32: 43 rows stay on one page, 44
    // make two and 76 (64 + 12) make three. One row is enough for the first page.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{11, 1}, Case{32, 1}, Case{43, 1}, Case{44, 2}, Case{76, 3}})
        EXPECT_EQ(CPluginSettingsDialog::PagesFor(c.count), c.pages) << c.count;

    struct Scaled {
        int inputPages;
        int outputPages;
        int inputs;
        int outputs;
    };
    // Up to eight pages pass unchanged, as 4 and 4. Above that the eight tabs are shared in
    // proportion, but no side with settings drops to none: 10 and 3 give 10 * 8 / 13 = 6.15, so 6
    // and 2, while 1 and 16 give 0.47, which is raised to 1 and leaves 7.
    for (const Scaled& c : {Scaled{8, 1, 7, 1}, Scaled{16, 1, 7, 1}, Scaled{1, 16, 1, 7}, Scaled{10, 3, 6, 2}, Scaled{9, 7, 4, 4},
                            Scaled{4, 4, 4, 4}, Scaled{20, 0, 8, 0}}) {
        const Paging paging = CPluginSettingsDialog::CountPages(CountFor(c.inputPages), CountFor(c.outputPages));
        EXPECT_EQ(paging.inputPages, c.inputs) << c.inputPages << " and " << c.outputPages;
        EXPECT_EQ(paging.outputPages, c.outputs) << c.inputPages << " and " << c.outputPages;
    }
    for (int in = 0; in <= 24; ++in) {
        for (int out = 0; out <= 24; ++out) {
            const Paging paging = CPluginSettingsDialog::CountPages(CountFor(in), CountFor(out));
            EXPECT_LE(paging.inputPages + paging.outputPages, CPluginSettingsDialog::kMaxMIDITabs) << in << " and " << out;
            // Compares two truth values, so it fails both when a side with settings loses its last
            // page and when an empty side gains one.
            EXPECT_EQ(paging.inputPages > 0, in > 0) << in << " and " << out;
            EXPECT_EQ(paging.outputPages > 0, out > 0) << in << " and " << out;
        }
    }
}

TEST(PluginSettingsDialog, LabelsTheTabsAndSplitsTheRows)
{
    SDialogData data(76, 64);
    auto dialog = data.Make(true);
    ASSERT_EQ(dialog->GetInputPages().size(), 3u);
    ASSERT_EQ(dialog->GetOutputPages().size(), 2u);
    // The 76 rows are divided evenly over three pages instead of filling 32 at a time: 76 / 3 is
    // 25, and the odd row goes to the last page, which holds 26.
    const int rows[][2] = {{0, 25}, {25, 25}, {50, 26}};
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(dialog->GetInputPages()[page]->GetFirstRow(), rows[page][0]);
        EXPECT_EQ(dialog->GetInputPages()[page]->GetRowCount(), rows[page][1]);
        EXPECT_FALSE(dialog->GetInputPages()[page]->IsOutputPage());
    }
    EXPECT_TRUE(dialog->GetOutputPages().back()->IsOutputPage());
    EXPECT_EQ(dialog->GetOutputPages().back()->GetFirstRow() + dialog->GetOutputPages().back()->GetRowCount(), 64)
        << "the last page takes the rest";

    ASSERT_TRUE(dialog->CreateNative(nullptr));
    // The first page of each side bears the side's name, the following ones their number and the
    // side's total. With "General" in front, 3 + 2 pages make six tabs.
    const std::vector<std::string> labels = {"General", "Control Input", "In (2/3)", "In (3/3)", "Control Output", "Out (2/2)"};
    EXPECT_EQ(dialog->GetTabLabels(), labels);
    EXPECT_EQ(dialog->GetTabs().GetTabCount(), 6);
    EXPECT_EQ(dialog->GetSize().width, CPluginSettingsDialog::kPageWidth + 35);
    dialog->GetTabs().SelectTab(5);
    dialog->UpdateNow();
    EXPECT_TRUE(TestSupport::WriteWindowPNG(*dialog, "plugin-settings-dialog.png"));
    dialog->Destroy();
    DrainLoop();
}

// Every tab shows its label whole, also with the most tabs the dialog makes.
TEST(PluginSettingsDialog, EveryTabsLabelIsWhole)
{
    // 64 rows a side make two pages each, five tabs with "General". 300 rows would make ten a
    // side, which the limit cuts to four each, so nine tabs have to show their labels.
    for (const int count : {64, 300}) {
        SCOPED_TRACE(count);
        SDialogData data(count, count);
        auto dialog = data.Make(true);
        ASSERT_TRUE(dialog->CreateNative(nullptr));
        const std::vector<std::string>& labels = dialog->GetTabLabels();
        ASSERT_EQ(dialog->GetTabs().GetTabCount(), static_cast<int>(labels.size()));
        for (int i = 0; i < dialog->GetTabs().GetTabCount(); ++i)
            EXPECT_STREQ(dialog->GetTabs().GetShownTabLabel(i), labels[static_cast<size_t>(i)].c_str());
        if (count == 300) {
            dialog->UpdateNow();
            EXPECT_TRUE(TestSupport::WriteWindowPNG(*dialog, "plugin-settings-dialog-most-tabs.png"));
        }
        dialog->Destroy();
        DrainLoop();
    }
}

TEST(PluginSettingsDialog, WithoutGeneralTheInitialTabCountsFromTheFirstInputPage)
{
    SDialogData data(10, 10);
    auto dialog = data.Make(false);
    dialog->SetSkinSelectionEnabled(false);
    EXPECT_FALSE(dialog->HasGeneralTab());
    ASSERT_TRUE(dialog->CreateNative(nullptr));
    EXPECT_EQ(dialog->GetTabLabels(), (std::vector<std::string>{"Control Input", "Control Output"}));
    struct Case {
        int asked;
        int selected;
    };
    // The asked number counts as if "General" were still tab 0, so one is taken off: 2 selects tab
    // 1. Results below 0 stop at 0. The second 2 moves the selection away again, so that asking
    // for 0 has something to change.
    for (const Case& c : {Case{2, 1}, Case{1, 0}, Case{-1, 0}, Case{2, 1}, Case{0, 0}}) {
        dialog->SelectInitialTab(c.asked);
        EXPECT_EQ(dialog->GetTabs().GetSelectedTab(), c.selected) << c.asked;
    }
    dialog->Destroy();
    DrainLoop();

    SDialogData withGeneral(10, 0);
    auto other = withGeneral.Make(true);
    ASSERT_TRUE(other->CreateNative(nullptr));
    other->SelectInitialTab(1);
    EXPECT_EQ(other->GetTabs().GetSelectedTab(), 1);
    other->Destroy();
    DrainLoop();
}

TEST(PluginSettingsDialog, OnlyOkAnswersTrueAndEditsStayInTheWorkingCopies)
{
    SDialogData data(3, 2);
    auto dialog = data.Make(true);
    struct Case {
        const char* name;
        std::function<void(CPluginSettingsDialog&)> answer;
        bool accepted;
    };
    // One dialog serves all cases, and the order counts: Escape comes after Ok to show that an
    // earlier acceptance is not carried into the next run.
    const Case cases[] = {
        {"Ok", [](CPluginSettingsDialog& d) { d.GetOkButton().Click(); }, true},
        {"Escape after an earlier Ok", [](CPluginSettingsDialog& d) { PressEscape(d); }, false},
        {"Cancel", [](CPluginSettingsDialog& d) { d.GetCancelButton().Click(); }, false},
        {"the close button",
         [](CPluginSettingsDialog& d) { (void)static_cast<GUI::Native::CNativeWindow*>(d.GetNativeHandle())->PerformClose(); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(dialog->CreateNative(nullptr));
        // Posted before Run, which blocks until the dialog is answered; the modal mode lets the
        // loop take it meanwhile. The captured references hold because Run returns within the same
        // pass.
        GUI::Native::CNativeLoop::Main().Post(
            [&] {
                // The master value of the channel pane sets the channel of the page's rows. Its
                // capture is closed before the answer, so the edit is complete by then.
                DataModel::ICaptureParam* master = dialog->GetInputPages()[0]->GetMaster(CMIDICCSettingsPane::kChannel);
                master->BeginCapture();
                master->SetValue(7);
                master->EndCapture();
                c.answer(*dialog);
            },
            GUI::Native::kModalPanelRunLoopMode);
        EXPECT_EQ(dialog->Run(), c.accepted);
        EXPECT_FALSE(dialog->IsCreated());
        // Holds for the refused cases too: the dialog writes straight into the settings it was
        // given and takes nothing back.
        EXPECT_EQ(data.in.settings.GetAt(2).GetChannel(), 7) << "the opener decides what to keep";
        // Back to 0, or the 7 of this case would satisfy the check of the next.
        data.in.settings.GetAt(2).SetChannel(0);
        DrainLoop();
    }
}

TEST(PluginSettingsDialog, SavesVersionZeroAndTheTabAndRestoresOnlyAWholeState)
{
    // 40 rows are still one page, so the tabs are "General", "Control Input" and "Control Output",
    // and tab 2 is the last.
    SDialogData data(40, 40);
    auto dialog = data.Make(true);
    ASSERT_TRUE(dialog->CreateNative(nullptr));
    dialog->GetTabs().SelectTab(2);
    Serialization::CMemDataObject state;
    ASSERT_TRUE(dialog->Serialize(state));
    std::int32_t version = -1;
    std::int32_t tab = -1;
    ASSERT_TRUE(state.ReadInt("v", version));
    ASSERT_TRUE(state.ReadInt("tab", tab));
    EXPECT_EQ(version, 0);
    EXPECT_EQ(tab, 2);

    // Moves off the saved tab, so that a restore would show.
    dialog->GetTabs().SelectTab(0);
    Serialization::CMemDataObject old;
    ASSERT_TRUE(old.WriteInt("v", 3));
    EXPECT_FALSE(dialog->DeSerialize(old));
    EXPECT_EQ(dialog->GetTabs().GetSelectedTab(), 0) << "a state without \"tab\" restores nothing";
    ASSERT_TRUE(old.WriteInt("tab", 1));
    EXPECT_TRUE(dialog->DeSerialize(old));
    EXPECT_EQ(dialog->GetTabs().GetSelectedTab(), 1) << "whatever \"v\" says";
    dialog->Destroy();
    DrainLoop();
}

} // namespace
} // namespace Vesk::Audio::Plugin
