#pragma once

namespace Vesk::Runtime {
class INamedObjectsFactory;
}

namespace Vesk::Audio::Plugin {

// A value that takes objects (such as "AudioInitConfig") from the metadata of the property that
// holds it. Main thread.
class IMetadataConnect {
public:
    static constexpr const char* InterfaceId = "{0C7CC0AC-17AF-464C-B487-4463DAC47516}";

    virtual void ConnectMetadata(const Runtime::INamedObjectsFactory& metadata) = 0;
    virtual void DisconnectMetadata(const Runtime::INamedObjectsFactory& metadata) = 0;
    virtual ~IMetadataConnect() = default;
};

} // namespace Vesk::Audio::Plugin
