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
    // Why the value holds no plug-in when it was not a failure to load it (the document gate held
    // it back: kPluginNotAdmittedStatus); "" otherwise.
    [[nodiscard]] virtual const char* GetMissingStatus() const { return ""; }
    virtual ~IRelocatablePluginValue() = default;
};

} // namespace Vesk::Audio::PluginHost
