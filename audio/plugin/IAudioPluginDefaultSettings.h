#pragma once

#include "audio/plugin/midicontrol/IMIDICCSetting.h"
#include "framework/core/containers/IVector.h"
#include "framework/core/events/IEventProvider.h"

namespace Vesk::Audio::Plugin {

// The settings that apply to every instance of a plug-in on the user's machine ("global.pref"):
// the skin file, the default MIDI CC settings of the input and output parameters, the output
// refresh rate, the program change channel and MIDI output of the input parameters. One object is
// shared by the instances of a process: the skin and each CC list are guarded by their own lock,
// the scalars are plain values set on the main thread.
class IAudioPluginDefaultSettings {
public:
    // Main thread. Resets to the defaults, then reads the file when there is one.
    virtual void Load() = 0;
    // Main thread. Writes the file (creating its folder); failures are silent.
    virtual void Save() = 0;
    // Any thread.
    virtual void SetSkinFile(const char* path) = 0;
    // Any thread. Copies the first min(count) settings, then fires the input CC event.
    virtual void SetInputCCSettings(const Containers::IConstVector<IMIDICCSetting>& settings) = 0;
    virtual void SetOutputCCSettings(const Containers::IConstVector<IMIDICCSetting>& settings) = 0;
    // Main thread. Fires the refresh-rate event on a change.
    virtual void SetOutputRefreshRate(double rate) = 0;
    // Main thread. -1 off, 0 any channel, 1 to 16.
    virtual void SetProgramChangeChannel(int channel) = 0;
    // Main thread. Fires the MIDI output event on a change.
    virtual void SetMidiOutForInputParamsEnabled(bool enabled) = 0;
    // Any thread. A new[] copy the caller frees.
    virtual void GetSkinFile(char*& path) const = 0;
    // Any thread. Copies into the given settings.
    virtual void GetInputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const = 0;
    virtual void GetOutputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const = 0;
    virtual double GetOutputRefreshRate() const = 0;
    virtual int GetProgramChangeChannel() const = 0;
    virtual bool IsMidiOutForInputParamsEnabled() const = 0;
    // A new[] copy of the paths' default skin file.
    virtual void GetDefaultSkinFile(char*& path) const = 0;
    // Any thread. The defaults of the parameters' CC settings (see the class).
    virtual void MakeDefaultInputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const = 0;
    virtual void MakeDefaultOutputCCSettings(Containers::IVector<IMIDICCSetting>& settings) const = 0;
    virtual double GetDefaultOutputRefreshRate() const = 0;
    // Any thread (listener registration).
    virtual Core::IEventProvider& GetInputCCSettingsEvents() = 0;
    virtual Core::IEventProvider& GetOutputCCSettingsEvents() = 0;
    // Reserved: no operation of the settings fires it.
    virtual Core::IEventProvider& GetReservedEvents() = 0;
    virtual Core::IEventProvider& GetOutputRefreshRateEvents() = 0;
    virtual Core::IEventProvider& GetMidiOutEvents() = 0;
    virtual ~IAudioPluginDefaultSettings() = default;
};

} // namespace Vesk::Audio::Plugin
