#pragma once
// What the settings windows' tests share: a plug-in's parameters (named "Gain 0", "Gain 1" ...,
// range -60 to 12 in "dB"), working copies of their MIDI control settings, the last control
// message, a key window with a parent widget, and readers of the controls the windows build.
#include <string>

#include "audio/plugin/midicontrol/CInputMIDICCSetting.h"
#include "audio/plugin/midicontrol/CMIDICCMessage.h"
#include "audio/plugin/settingsgui/SettingsValueKinds.h"
#include "framework/appengine/widgets/CGUISysParamDropDownList.h"
#include "framework/core/coreutilities/TDynamicCollection.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeMenu.h"
#include "tests/support/TRecordVector.h"
#include "tests/support/gui/CControlTestWindow.h"
#include "tests/support/gui/CFilledWidget.h"

namespace Vesk::Audio::Plugin::SettingsTest {

using CParams = TestSupport::TRecordVector<DataModel::Objects::CCaptureParam, SettingsValues::CConstParam>;
using CInputSettings = CoreUtilities::TDynamicCollection<CInputMIDICCSetting, IMIDICCSetting>;

inline void NameParams(CParams& params)
{
    for (int i = 0; i < params.GetCount(); ++i) {
        auto& record = params.Record(i).GetInfoRecord();
        record.SetName(("Gain " + std::to_string(i)).c_str());
        record.SetUnit("dB");
        record.SetMin(-60.0);
        record.SetMax(12.0);
    }
}

struct SParamsAndSettings {
    explicit SParamsAndSettings(int count, int settingCount = -1) : params(count)
    {
        NameParams(params);
        settings.GetVector().SetCount(settingCount < 0 ? count : settingCount, false);
    }
    CParams params;
    CInputSettings settings;
    CMIDICCMessage message;
};

// The text of the item a drop-down list shows.
inline std::string SelectedText(DataModel::GUIWidgets::CGUISysParamDropDownList& list)
{
    GUI::Native::CNativeMenu* menu = list.GetNativeMenu();
    const int index = list.GetSelectedIndex();
    return menu != nullptr && index >= 0 && index < menu->GetItemCount() ? menu->GetItem(index)->title : std::string();
}

inline int ItemCount(DataModel::GUIWidgets::CGUISysParamDropDownList& list)
{
    GUI::Native::CNativeMenu* menu = list.GetNativeMenu();
    return menu != nullptr ? menu->GetItemCount() : 0;
}

// Runs what is posted to the main loop.
inline void DrainLoop()
{
    GUI::Native::CNativeLoop& loop = GUI::Native::CNativeLoop::Main();
    (void)loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, std::chrono::seconds(10));
    (void)loop.RunOnce(std::chrono::milliseconds(0));
}

} // namespace Vesk::Audio::Plugin::SettingsTest
