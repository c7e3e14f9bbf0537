#pragma once
// The face of a file format's slot value ("Relocate..."): the plug-in the value describes is
// loaded again from another file. Main thread.

namespace Vesk::Audio::PluginHost {

class IRelocatablePluginValue {
public:
    static constexpr const char* InterfaceId = "{7C1E5B2A-94D3-4F60-8A1B-3E2D6C9F0B47}";

    // True when the file holds the value's plug-in (its identifier, or its class) and the plug-in
    // was created from it; false leaves the value as it was.
    [[nodiscard]] virtual bool ReloadFromFile(const char* path) = 0;
    virtual ~IRelocatablePluginValue() = default;
};

} // namespace Vesk::Audio::PluginHost
