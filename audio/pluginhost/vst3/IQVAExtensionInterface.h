#pragma once

#include "audio/plugin/PluginIdentifiers.h"
#include "platform/vst3/Vst3Base.h"

namespace Vesk::Audio::VST3Host {

// The private channel between Lumbra's hosts and Lumbra's own VST3 plug-ins, answered by the
// plug-in's component. Handle returns 1 when the plug-in accepted the command, 0 otherwise.
class IQVAExtensionInterface : public Steinberg::FUnknown {
public:
    static constexpr Steinberg::Vst3Iid iid =
        Steinberg::MakeIid(Plugin::Identifiers::kExtensionInterfaceWords[0], Plugin::Identifiers::kExtensionInterfaceWords[1],
                           Plugin::Identifiers::kExtensionInterfaceWords[2], Plugin::Identifiers::kExtensionInterfaceWords[3]);
    virtual Steinberg::int32 Handle(Steinberg::int32 command, void* data, Steinberg::int32* size) = 0;

protected:
    ~IQVAExtensionInterface() = default;
};

// Commands of the private channel.
enum : Steinberg::int32 {
    kExtensionReadLevel = 0,
    kExtensionTellHostLevel = 1,
    kExtensionBeginStateChange = 2,
    kExtensionEndStateChange = 3,
    kExtensionEditorZoom = 4,
    kExtensionReadBypass = 5,
};

} // namespace Vesk::Audio::VST3Host
