#pragma once

namespace Vesk::Audio::Plugin {

// Told by a viewer whether it shows the plug-in's outputs, so that the plug-in measures and
// publishes what someone looks at.
class IConnectNotify {
public:
    // Any thread.
    virtual void SetConnected(bool connected) = 0;
    virtual ~IConnectNotify() = default;
};

} // namespace Vesk::Audio::Plugin
