#pragma once

#include "audio/plugin/midicontrol/CMIDICCSetting.h"

namespace Vesk::Audio::Plugin {

// The setting of an input parameter: automation is on by default, and an old stored form
// without the automation switch reads as automation on.
class CInputMIDICCSetting : public CMIDICCSetting {
public:
    CInputMIDICCSetting() : CMIDICCSetting(true) {}
    CInputMIDICCSetting(const CInputMIDICCSetting& other) = default;
    CInputMIDICCSetting& operator=(const CInputMIDICCSetting& other) = default;
    ~CInputMIDICCSetting() override = default;
};

} // namespace Vesk::Audio::Plugin
