#pragma once

#include "audio/plugin/midicontrol/IMIDICCSetting.h"
#include "framework/core/containers/IVector.h"

namespace Vesk::Audio::Plugin {

// Main thread. Copies the first min(source count, destination count) settings, in order,
// into the destination through its setters (type, channel, MIDI enable, automation enable,
// number, curve, max, min), so each destination setting fires its changed event for what
// changed. Extra destination settings are left as they are.
void CopyMIDICCSettings(const Containers::IConstVector<IMIDICCSetting>& source, Containers::IVector<IMIDICCSetting>& destination);

} // namespace Vesk::Audio::Plugin
