#pragma once

namespace Vesk::Runtime {
class INamedObjectsFactory;
}

namespace Vesk::Audio::Plugin {

// A value that reads the global preferences (plug-in folders and the like) while connected.
// Main thread.
class IPreferencesConnect {
public:
    static constexpr const char* InterfaceId = "{E00CA5A9-58FA-4e78-B724-556D1F9F9E2D}";

    virtual void ConnectPreferences(const Runtime::INamedObjectsFactory& preferences) = 0;
    virtual void DisconnectPreferences(const Runtime::INamedObjectsFactory& preferences) = 0;
    virtual ~IPreferencesConnect() = default;
};

} // namespace Vesk::Audio::Plugin
