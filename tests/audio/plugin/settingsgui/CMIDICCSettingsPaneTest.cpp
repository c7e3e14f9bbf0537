// The MIDI control settings page: "Use global setting" greys everything but itself, the master row
// writes one column into this page only, opening writes nothing, the channel range and the curve
// names differ between input and output pages, and rows stop at the shorter list.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "audio/plugin/settingsgui/CMIDICCSettingsPane.h"
#include "tests/audio/plugin/settingsgui/SettingsFixture.h"
#include "tests/support/CFunctionCommand.h"

namespace Vesk::Audio::Plugin {
namespace {

using namespace SettingsTest;
using DataModel::GUIWidgets::CGUISysParamCheckBox;
using DataModel::GUIWidgets::CGUISysParamDropDownList;
using DataModel::GUIWidgets::CGUISysParamTextEditBox;

// Window and parent outlive the pages, which are locals of the tests, so several pages can be
// opened under the same parent in one test.
class MIDICCSettingsPane : public ::testing::Test {
protected:
    MIDICCSettingsPane()
    {
        parent.SetSize({900, 500});
        EXPECT_TRUE(parent.CreateIn(window.Content()));
    }
    // A page over the fixture's rows, created under the parent.
    std::unique_ptr<CMIDICCSettingsPane> Open(SParamsAndSettings& data, bool output, int first = 0, int count = -1,
                                              SettingsValues::CBoolValue* useGlobal = nullptr,
                                              SettingsValues::CBoolValue* sendMIDIOut = nullptr)
    {
        // A count of -1 takes the rows from first to the end of the lists. The page works on the
        // rows in data, which must outlive it.
        auto pane = std::make_unique<CMIDICCSettingsPane>(data.message, data.params, data.settings, useGlobal, first, count);
        if (output)
            pane->SetOutputPage();
        // The output choice and this value are set before CreateInWidget, so the controls are
        // built with them already known.
        pane->SetSendMIDIOutValue(sendMIDIOut);
        pane->SetSize({880, 480});
        EXPECT_TRUE(pane->CreateInWidget(&parent));
        return pane;
    }
    // Gives a row's control as its real type. A wrong column or type throws and fails the test at
    // once. Column 0 is the name; on input pages 2 is the type, 3 the channel and 6 the curve, and
    // on output pages the automation column moves these three up by one.
    template <class T>
    static T& Control(CMIDICCSettingsPane& pane, int row, int column)
    {
        return dynamic_cast<T&>(*pane.GetRowControls(row).at(static_cast<std::size_t>(column)));
    }

    TestSupport::CControlTestWindow window{900, 500};
    TestSupport::CFilledWidget parent;
};

TEST_F(MIDICCSettingsPane, UseGlobalSettingGreysEverythingButItsOwnSwitch)
{
    SParamsAndSettings data(3);
    SettingsValues::CBoolValue useGlobal;
    // Set before opening, so the first check covers the state a page starts in, and the later one
    // a switch made while it is open.
    useGlobal.SetValue(true);
    SettingsValues::CBoolValue sendOut;
    auto pane = Open(data, false, 0, -1, &useGlobal, &sendOut);
    CGUISysParamCheckBox* own = pane->GetUseGlobalBox();
    ASSERT_NE(own, nullptr);
    // Guards the loop below, which would prove little on a nearly empty page.
    ASSERT_GT(pane->GetControls().size(), 30u);
    // The switch and its label come first; everything after them follows the switch.
    auto check = [&](bool enabled) {
        EXPECT_TRUE(own->IsEnabled());
        EXPECT_TRUE(pane->GetControls().at(1)->IsEnabled()) << "its label";
        for (std::size_t i = 2; i < pane->GetControls().size(); ++i)
            EXPECT_EQ(pane->GetControls()[i]->IsEnabled(), enabled) << "control " << i;
    };
    check(false);
    auto& name = dynamic_cast<GUI::LightWidgets::COpacityTextLightWidget&>(*pane->GetRowControls(0).at(0));
    EXPECT_FLOAT_EQ(name.GetOpacity(), 0.5F) << "a greyed text is drawn at half opacity";
    useGlobal.SetValue(false);
    check(true);
    EXPECT_FLOAT_EQ(name.GetOpacity(), 1.0F);
    // Until now the value drove the page; here the box is worked as a user would, and the value
    // has to follow.
    own->GetControl().BeginCapture();
    own->GetControl().SetPosition(1.0);
    own->GetControl().EndCapture();
    EXPECT_TRUE(useGlobal.GetValue()) << "the switch writes the opener's value";
    check(false);
}

TEST_F(MIDICCSettingsPane, TheMasterTypeWritesEveryRowOfItsPageAndNothingElse)
{
    SParamsAndSettings data(4);
    // Two pages share the same four settings: this one shows rows 0 and 1, the next one rows 2 and
    // 3.
    auto first = Open(data, false, 0, 2);
    auto second = Open(data, false, 2, -1);
    DataModel::ICaptureParam* master = first->GetMaster(CMIDICCSettingsPane::kType);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(first->GetMaster(CMIDICCSettingsPane::kAutomation), nullptr) << "no automation column on input pages";

    // The master is worked inside a capture, as a user's edit would be.
    master->BeginCapture();
    master->SetValue(IMIDICCSetting::kNRPN);
    master->EndCapture();
    EXPECT_EQ(data.settings.GetAt(0).GetType(), IMIDICCSetting::kNRPN);
    EXPECT_EQ(data.settings.GetAt(1).GetType(), IMIDICCSetting::kNRPN);
    EXPECT_EQ(data.settings.GetAt(2).GetType(), IMIDICCSetting::kCC) << "another page's row";
    EXPECT_EQ(data.settings.GetAt(3).GetType(), IMIDICCSetting::kCC);
    EXPECT_EQ(SelectedText(Control<CGUISysParamDropDownList>(*first, 1, 2)), "NRPN") << "the row's list follows its setting";

    // Item 5 of the type list is the note type. Changing a single row afterwards leaves the master
    // at NRPN, so the master only writes and does not mirror its rows.
    ASSERT_TRUE(Control<CGUISysParamDropDownList>(*first, 0, 2).GetNativeMenu()->ChooseItem(5));
    EXPECT_EQ(data.settings.GetAt(0).GetType(), IMIDICCSetting::kNote);
    EXPECT_EQ(master->GetValue(), IMIDICCSetting::kNRPN) << "nothing flows back into the master";
}

TEST_F(MIDICCSettingsPane, OpeningAPageWritesNoSetting)
{
    SParamsAndSettings data(2);
    for (int i = 0; i < 2; ++i) {
        // The two rows get numbers 40 and 41 and otherwise equal values. A page that wrote its
        // controls' values back while being built would raise a change event on these settings.
        IMIDICCSetting& setting = data.settings.GetAt(i);
        setting.SetMIDIEnabled(true);
        setting.SetType(IMIDICCSetting::kNote);
        setting.SetChannel(9);
        setting.SetNumber(40 + i);
        setting.SetCurve(DataModel::Objects::EParamValueCurve(2));
        setting.SetMin(-10.0);
        setting.SetMax(3.0);
        setting.SetAutomationEnabled(false);
    }
    // Counting starts only now, so the writes above are not included.
    int changes = 0;
    TestSupport::CFunctionCommand counter([&changes] { ++changes; });
    for (int i = 0; i < 2; ++i)
        data.settings.GetAt(i).GetChangedEventProvider()->AddListenerRef(counter);
    {
        // Both pages are open together and are destroyed at the end of this block, before the
        // count is read, so closing them must not write either.
        auto input = Open(data, false);
        auto output = Open(data, true);
    }
    EXPECT_EQ(changes, 0);
    // The counter is destroyed before data, being declared later, so the settings have to let go
    // of it first.
    for (int i = 0; i < 2; ++i)
        data.settings.GetAt(i).GetChangedEventProvider()->RemoveListenerRef(counter);
}

TEST_F(MIDICCSettingsPane, InputAndOutputPagesReadChannelsAndCurvesTheirOwnWay)
{
    struct Case {
        bool output;
        int curve;
        const char* curveText;
        int columnShift;
    };
    // The same stored curve reads differently by direction: 0 is "Fast 5" on an input but "Slow 5"
    // on an output, where "Fast 5" is 12. Curve 6, the middle of the 13, is "Linear" on both.
    for (const Case& c : {Case{false, 0, "Fast 5", 0}, Case{true, 0, "Slow 5", 1}, Case{false, 6, "Linear", 0},
                          Case{true, 6, "Linear", 1}, Case{true, 12, "Fast 5", 1}}) {
        SCOPED_TRACE(::testing::Message() << (c.output ? "output " : "input ") << c.curve);
        SParamsAndSettings data(1);
        data.settings.GetAt(0).SetCurve(DataModel::Objects::EParamValueCurve(c.curve));
        data.settings.GetAt(0).SetChannel(5);
        auto pane = Open(data, c.output);
        // Column 6 on an input page, 7 on an output page.
        auto& curve = Control<CGUISysParamDropDownList>(*pane, 0, 6 + c.columnShift);
        EXPECT_EQ(ItemCount(curve), 13);
        EXPECT_EQ(SelectedText(curve), c.curveText);
        auto& channel = Control<CGUISysParamTextEditBox>(*pane, 0, 3 + c.columnShift);
        // The box shows "5", one digit, so End and a single BackSpace empty it. Return then
        // commits the typed "0", which an output page raises to 1.
        channel.SetFocus(true);
        window.Stroke(XK_End);
        window.Stroke(XK_BackSpace);
        window.Type("0");
        window.Stroke(XK_Return);
        EXPECT_EQ(data.settings.GetAt(0).GetChannel(), c.output ? 1 : 0) << "channel 0 only on input pages";
    }
}

TEST_F(MIDICCSettingsPane, RowsStopAtTheShorterListAndTheRangeIsClamped)
{
    // Two parameters but five settings, so only rows 0 and 1 have both.
    SParamsAndSettings data(2, 5);
    auto pane = Open(data, false);
    EXPECT_EQ(pane->GetRowCount(), 2);
    EXPECT_FALSE(pane->GetRowControls(1).empty());
    // Asking for a row beyond the last gives an empty list and does not throw.
    EXPECT_TRUE(pane->GetRowControls(2).empty()) << "no parameter for setting 2";
    // The first row, 7, is pulled back to 2, the end of the list, which leaves none of the three
    // requested rows.
    auto beyond = Open(data, false, 7, 3);
    EXPECT_EQ(beyond->GetFirstRow(), 2);
    EXPECT_EQ(beyond->GetRowCount(), 0);
    EXPECT_NE(beyond->GetMaster(CMIDICCSettingsPane::kType), nullptr) << "the header and master row stay";
}

TEST_F(MIDICCSettingsPane, ARowLearnsUntilItsButtonIsTurnedOff)
{
    SParamsAndSettings data(2);
    auto pane = Open(data, true);
    // Learn is column 6 here because this is an output page, with the automation column before it.
    auto& learn = Control<CGUISysParamCheckBox>(*pane, 1, 6);
    learn.GetControl().BeginCapture();
    learn.GetControl().SetPosition(1.0);
    learn.GetControl().EndCapture();
    EXPECT_TRUE(learn.IsChecked());
    MIDI::CMIDIEvent event;
    // Two controllers in turn show that the row keeps learning after the first message.
    for (const unsigned char cc : {21, 22}) {
        unsigned char* bytes = event.GetMutableData();
        // 0xB3 is a control change with channel index 3, which the setting holds as channel 4.
        bytes[0] = 0xB3;
        bytes[1] = cc;
        bytes[2] = 64;
        event.SetSize(3);
        data.message.ReceiveEvent(event, true);
        EXPECT_EQ(data.settings.GetAt(1).GetNumber(), cc);
        EXPECT_EQ(data.settings.GetAt(1).GetChannel(), 4);
    }
    EXPECT_EQ(data.settings.GetAt(0).GetNumber(), 0) << "only the learning row";
    learn.GetControl().BeginCapture();
    learn.GetControl().SetPosition(0.0);
    learn.GetControl().EndCapture();
    // Only the controller byte changes; status, value and size remain from the last pass. A row
    // still learning would take 30, so staying at 22 shows that it has stopped.
    event.GetMutableData()[1] = 30;
    data.message.ReceiveEvent(event, true);
    EXPECT_EQ(data.settings.GetAt(1).GetNumber(), 22);
}

} // namespace
} // namespace Vesk::Audio::Plugin
