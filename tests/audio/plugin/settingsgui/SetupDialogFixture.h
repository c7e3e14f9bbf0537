#pragma once
// What the MIDI set-up windows' tests share: the skin capture they hold, the window they open
// in, and readers of their texts and controls.
#include <string>

#include "audio/plugin/settingsgui/CGUISetupDialogBase.h"
#include "framework/core/core/CCapture.h"
#include "tests/audio/plugin/settingsgui/SettingsFixture.h"

namespace Vesk::Audio::Plugin::SettingsTest {

// Every text of the window, each followed by '|'.
inline std::string Texts(const CGUISetupDialogBase& dialog)
{
    std::string texts;
    for (GUI::IObject* control : dialog.GetControls())
        if (auto* text = dynamic_cast<GUI::LightWidgets::CTextLightWidget*>(control))
            texts += std::string(text->GetTextValue().GetValue()) + "|";
    return texts;
}

// The n-th control of the kind, counted from 0.
template <class T>
T* Nth(const CGUISetupDialogBase& dialog, int n)
{
    for (GUI::IObject* control : dialog.GetControls())
        if (auto* typed = dynamic_cast<T*>(control); typed != nullptr && n-- == 0)
            return typed;
    return nullptr;
}

// A 0 or 1 value switched as a control does it: inside one capture.
inline void Switch(DataModel::ICaptureParam& value, bool on)
{
    value.BeginCapture();
    value.SetValue(on ? 1.0 : 0.0);
    value.EndCapture();
}

inline MIDI::CMIDIEvent ShortEvent(unsigned char status, unsigned char data1)
{
    MIDI::CMIDIEvent event;
    unsigned char* bytes = event.GetMutableData();
    bytes[0] = status;
    bytes[1] = data1;
    bytes[2] = 100;
    event.SetSize(3);
    return event;
}

struct SSetupWindow {
    SSetupWindow()
    {
        parent.SetSize({100, 100});
        (void)parent.CreateIn(window.Content());
    }
    TestSupport::CControlTestWindow window{100, 100};
    TestSupport::CFilledWidget parent;
    Core::CCapture skinCapture;
};

} // namespace Vesk::Audio::Plugin::SettingsTest
