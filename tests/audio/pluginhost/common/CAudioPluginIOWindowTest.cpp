// The plug-in audio I/O window on the offscreen back end, run modally with the test's steps posted
// into the run: the count lists and their automatic item, the channel rows the counts show, the
// channel choosers writing the working copy, the rows wrapping into columns, and "Ok" / "Cancel"
// closing the window after the click has returned.
#include "audio/pluginhost/common/CAudioPluginIOWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "audio/dsp/core/CProcessorIOMap.h"
#include "framework/gui/layout/ILayoutCell.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeMenu.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/COffscreenBackend.h"
#include "framework/gui/windows/WindowStyle.h"
#include "tests/support/gui/CFilledWidget.h"
#include "tests/support/plugin/CFakeHostedPlugin.h"

namespace {

using namespace Vesk;
using Audio::PluginHost::CAudioPluginIOWindow;

// Joins the menu titles with a bar after each, so two entries read "a|b|". A list without a native
// menu gives the same empty text as one whose menu has no items.
std::string Items(const GUI::Widgets::CDropDownListWidgetBase& list)
{
    std::string items;
    GUI::Native::CNativeMenu* menu = list.GetNativeMenu();
    for (int i = 0; menu != nullptr && i < menu->GetItemCount(); ++i)
        items += menu->GetItem(i)->title + "|";
    return items;
}

// The index is a menu position. The first item of a count list is the automatic one, so a count of
// n sits at n + 1; in a channel chooser "None" comes first, so the zero-based slot channel k sits
// at k + 1. A failed ASSERT leaves just this helper, and the calling test goes on.
void Choose(GUI::Widgets::CDropDownListWidgetBase& list, int index)
{
    ASSERT_NE(list.GetNativeMenu(), nullptr);
    ASSERT_TRUE(list.GetNativeMenu()->ChooseItem(index)) << index;
}

// Which rows of one side are shown, as "01 02 ", with "H" first while the header is.
std::string Shown(const CAudioPluginIOWindow& window, bool input)
{
    std::string shown;
    if (window.GetHeaderCell(input) != nullptr && window.GetHeaderCell(input)->IsShown())
        shown += "H ";
    // Rows are numbered from 1 and padded to two digits: i = 8 gives "09" and i = 9 gives "10".
    for (int i = 0; i < window.GetChannelRowsCount(input); ++i)
        if (window.GetRowCell(input, i)->IsShown())
            shown += (i < 9 ? "0" : "") + std::to_string(i + 1) + " ";
    return shown;
}

// Each test gets its own back end, window registry and map, while the loop is the one shared main
// loop. Members are built in declaration order, so m_backend has to stay above m_windows, which is
// constructed from it and is destroyed before it.
class AudioPluginIOWindowTest : public testing::Test {
protected:
    // Runs the window with the steps posted into its modal run; closes it afterwards when the
    // steps did not.
    bool Run(CAudioPluginIOWindow& window, const std::function<void()>& steps)
    {
        // The steps have to be queued before RunModal, because that call blocks until the window
        // closes. Destroying the window here ends the run without a button, which makes RunModal
        // answer false.
        m_loop.Post([&] {
            steps();
            if (window.IsCreated())
                window.Destroy();
        });
        return window.RunModal(nullptr);
    }

    GUI::Native::CNativeLoop& m_loop = GUI::Native::CNativeLoop::Main();
    GUI::Native::COffscreenBackend m_backend;
    GUI::Native::CBackendWindows m_windows{m_backend, m_loop};
    // The working copy that the window edits through a pointer. It belongs to the fixture, so a
    // test can still read it after its window is gone.
    Audio::DSP::CProcessorIOMap m_map;
};

// A fresh map holds -1 for both counts, which means automatic. The automatic item then names the
// processor's current channels, here 2 in and 1 out, and the lists offer counts from 0 up to those
// numbers.
TEST_F(AudioPluginIOWindowTest, AutomaticCountsOfferTheCurrentChannelsAndShowNoRows)
{
    TestSupport::CFakeAudioProcessor processor(2, 1);
    CAudioPluginIOWindow window(&m_map, &processor, 2, 2);
    window.SetTitle("Strip 1 Audio I/O");
    const bool accepted = Run(window, [&] {
        EXPECT_EQ(window.GetStyleFlags(), GUI::WindowStyle::kTitled | GUI::WindowStyle::kClosable);
        EXPECT_EQ(Items(window.GetInputCountList()), "Automatic (2)|0 Inputs|1 Input|2 Inputs|");
        EXPECT_EQ(Items(window.GetOutputCountList()), "Automatic (1)|0 Outputs|1 Output|");
        EXPECT_EQ(window.GetInputCountList().GetSelectedIndex(), 0);
        EXPECT_EQ(Shown(window, true), "");
        EXPECT_EQ(Shown(window, false), "");
        // The row labels are listed although no row is shown: the rows exist for all of the
        // processor's channels, two inputs and one output, and a count merely shows or hides them.
        const std::vector<std::string> texts = {
            "Audio Inputs:", "Audio Outputs:", "Input Channels", "01.", "02.", "Output Channels", "01.", "Mute unused channels"};
        EXPECT_EQ(window.GetTexts(), texts);
        EXPECT_STREQ(window.GetOkButton().GetText(), "Ok");
        EXPECT_STREQ(window.GetCancelButton().GetText(), "Cancel");
        EXPECT_EQ(window.GetDefaultButtonManager().GetDefaultButton(), &window.GetOkButton());
        EXPECT_FALSE(window.GetMuteBox().IsChecked());
    });
    EXPECT_FALSE(accepted) << "closed without a button";
    EXPECT_EQ(m_map.GetInputsCount(), -1);
}

// The processor has 4 inputs and 2 outputs while the slot has 2 and 3 channels. The processor's
// numbers bound the count lists and the number of rows; the slot's numbers bound what a channel
// chooser offers.
TEST_F(AudioPluginIOWindowTest, ACountShowsItsRowsAndRefillsTheChoosersFromTheMap)
{
    TestSupport::CFakeAudioProcessor processor(4, 2);
    m_map.SetOutputsCount(1);
    // Mappings are zero-based, so 5 would be "Channel 6", while the output choosers end at
    // "Channel 3".
    m_map.SetOutputMapping(0, 5); // beyond the offered slot channels
    m_map.SetMuteUnusedChannels(true);
    CAudioPluginIOWindow window(&m_map, &processor, 2, 3);
    (void)Run(window, [&] {
        // With a fixed count in the map the automatic item carries no number in brackets. The
        // count of 1 is found at index 2, one past its value.
        EXPECT_EQ(Items(window.GetOutputCountList()), "Automatic|0 Outputs|1 Output|2 Outputs|");
        EXPECT_EQ(window.GetOutputCountList().GetSelectedIndex(), 2);
        EXPECT_EQ(Shown(window, false), "H 01 ");
        EXPECT_EQ(Items(window.GetChannelChooser(false, 0)), "None|Channel 1|Channel 2|Channel 3|");
        EXPECT_EQ(window.GetChannelChooser(false, 0).GetSelectedIndex(), 0) << "a mapping beyond the slot shows None";
        EXPECT_EQ(m_map.GetOutputMapping(0), 5) << "and stays until the row is chosen";
        EXPECT_TRUE(window.GetMuteBox().IsChecked());

        // Item 3 is "2 Inputs". The two rows start out mapped straight through, 0 and 1, which the
        // choosers show as index 1 and 2 because "None" takes index 0.
        Choose(window.GetInputCountList(), 3);
        EXPECT_EQ(m_map.GetInputsCount(), 2);
        EXPECT_EQ(Shown(window, true), "H 01 02 ");
        EXPECT_EQ(Items(window.GetChannelChooser(true, 0)), "None|Channel 1|Channel 2|");
        EXPECT_EQ(window.GetChannelChooser(true, 0).GetSelectedIndex(), 1);
        EXPECT_EQ(window.GetChannelChooser(true, 1).GetSelectedIndex(), 2);
        EXPECT_EQ(window.GetChannelChooser(true, 3).GetSelectedIndex(), 0) << "a row outside the count reads None";
        EXPECT_EQ(m_map.GetOutputMapping(0), 5) << "refilling writes nothing back";

        // Item 1 stores a real count of 0 and item 0 stores -1. Both leave the side without rows,
        // so the map is what tells them apart.
        Choose(window.GetInputCountList(), 1);
        EXPECT_EQ(m_map.GetInputsCount(), 0);
        EXPECT_EQ(Shown(window, true), "");
        Choose(window.GetInputCountList(), 0);
        EXPECT_EQ(m_map.GetInputsCount(), -1);
    });
}

// A chooser stores its index minus one: item 0, "None", becomes -1 and item 2, "Channel 2",
// becomes 1. The plug-in has more channels than the slot here, so row 3 has no slot channel of its
// own number to pick.
TEST_F(AudioPluginIOWindowTest, ChoosingAChannelStoresItsSlotIndexOrNoneAsMinusOne)
{
    TestSupport::CFakeAudioProcessor processor(4, 4);
    m_map.SetInputsCount(4);
    m_map.SetOutputsCount(4);
    CAudioPluginIOWindow window(&m_map, &processor, 2, 2);
    (void)Run(window, [&] {
        Choose(window.GetChannelChooser(true, 3), 0);
        EXPECT_EQ(m_map.GetInputMapping(3), -1);
        Choose(window.GetChannelChooser(true, 3), 2);
        EXPECT_EQ(m_map.GetInputMapping(3), 1);
        Choose(window.GetChannelChooser(false, 0), 2);
        EXPECT_EQ(m_map.GetOutputMapping(0), 1);
        EXPECT_EQ(m_map.GetInputMapping(0), 0) << "other rows keep theirs";
    });
}

// The steps are posted directly and not through Run, which would destroy the window straight after
// the click, before the button's posted handler had its turn, and the accepted result would be
// lost.
TEST_F(AudioPluginIOWindowTest, OkIsPostedAndClosesTheWindowAcceptedCancelDoesNot)
{
    TestSupport::CFakeAudioProcessor processor(2, 2);
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "Ok" : "Cancel");
        CAudioPluginIOWindow window(&m_map, &processor, 2, 2);
        bool openAfterClick = false;
        m_loop.Post([&] {
            // Item 2 is "1 Input". The edit goes into the map at once and Cancel does not roll it
            // back, so a caller has to go by the result of RunModal to decide whether to use the
            // copy. The second pass starts from the map the first one left.
            Choose(window.GetInputCountList(), 2);
            (ok ? window.GetOkButton() : window.GetCancelButton()).Click();
            openAfterClick = window.IsCreated();
        });
        EXPECT_EQ(window.RunModal(nullptr), ok);
        EXPECT_TRUE(openAfterClick) << "the button's handler runs after its click has returned";
        EXPECT_FALSE(window.IsCreated());
        EXPECT_EQ(m_map.GetInputsCount(), 1) << "the working copy keeps its edits either way";
    }
}

// The rows are walked in order, and a step to the right marks a new column. This relies on rows
// filling a column downwards before the next one begins.
TEST_F(AudioPluginIOWindowTest, ManyChannelRowsWrapIntoColumnsNoTallerThan420)
{
    TestSupport::CFakeAudioProcessor processor(32, 2);
    m_map.SetInputsCount(32);
    CAudioPluginIOWindow window(&m_map, &processor, 2, 2);
    (void)Run(window, [&] {
        const int top = window.GetRowCell(true, 0)->GetPosition().y;
        int columns = 1;
        int lowest = 0;
        for (int i = 1; i < 32; ++i) {
            const Core::C2DPoint here = window.GetRowCell(true, i)->GetPosition();
            const Core::C2DPoint before = window.GetRowCell(true, i - 1)->GetPosition();
            if (here.x > before.x) {
                ++columns;
                EXPECT_EQ(here.y, top) << "row " << i << " starts a column";
            }
            // The bottom edge of a row is its y plus its height. The limit of 420 is measured from
            // the top of the first row, so the header above the rows does not count towards it.
            lowest = std::max(lowest, here.y + window.GetRowCell(true, i)->GetSize().height);
        }
        EXPECT_GT(columns, 1);
        EXPECT_LE(lowest - top, 420);
        EXPECT_EQ(window.GetRowCell(true, 0)->GetSize().width, 140);
        // Columns are 140 wide, so two of them already need a window at least 280 wide.
        EXPECT_GE(window.GetSize().width, columns * 140);
    });
}

// A null parent is fine, as the other tests show, but a parent that has no native window makes
// RunModal give up. Nothing is posted to close a window here, so the call has to return by itself.
TEST_F(AudioPluginIOWindowTest, AParentWithoutNativeWindowShowsNothing)
{
    TestSupport::CFakeAudioProcessor processor(2, 2);
    CAudioPluginIOWindow window(&m_map, &processor, 2, 2);
    TestSupport::CFilledWidget parent;
    EXPECT_FALSE(window.RunModal(&parent));
    EXPECT_EQ(m_backend.GetWindowCount(), 0u);
}

} // namespace
