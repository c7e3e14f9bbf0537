#pragma once

namespace Vesk::Audio::Plugin {

class IAudioPlugin;

// A slot value that can be handed a plug-in to hold, as a plug-in's own slots are handed the
// plug-in itself. The value answers it under InterfaceId (GetMember); the value of the product's
// own effects is created through the class registry under kBuiltInSlotValueClassId.
class IPluginHolderValue {
public:
    static constexpr const char* InterfaceId = "{6B1E4C2A-8D35-4F0B-9E6A-2C7D41A5B390}";
    static constexpr const char* kBuiltInSlotValueClassId = "{3E2902C6-FFDD-448D-8848-B2BE23C77690}";

    // Holds plugin from now on (owned; not null), replacing what the value held. Main thread.
    virtual void HoldPlugin(IAudioPlugin* plugin) = 0;
    virtual ~IPluginHolderValue() = default;
};

} // namespace Vesk::Audio::Plugin
