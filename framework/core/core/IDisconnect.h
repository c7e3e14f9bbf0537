#pragma once

namespace Vesk::Core {

// Implemented by objects that keep links to other objects they do not own, so that their owner can
// cut those links (without any notification) before the linked objects go.
class IDisconnect {
public:
    virtual void Disconnect() = 0;
    virtual ~IDisconnect() = default;
};

} // namespace Vesk::Core
