#pragma once

#include "audio/pluginhost/vst3/TVST3Object.h"
#include "platform/vst3/Vst3Controller.h"

namespace Vesk::Audio::VST3Host {

// The host context given to a plug-in's component and controller at initialisation: it names the
// host and creates the messages and attribute lists that a component and its controller send
// each other. Any thread.
class CVST3HostApplication : public TVST3Object<Steinberg::Vst::IHostApplication> {
public:
    static constexpr const char* kHostName = "Tarnwick's VST3 Host";

    CVST3HostApplication() = default;

    Steinberg::tresult getName(Steinberg::Vst::String128 name) override;
    Steinberg::tresult createInstance(Steinberg::TUID cid, Steinberg::TUID iidWanted, void** obj) override;

private:
    ~CVST3HostApplication() override = default;
};

} // namespace Vesk::Audio::VST3Host
