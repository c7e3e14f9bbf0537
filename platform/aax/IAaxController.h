#pragma once

#include "platform/aax/AaxBase.h"

namespace Vesk::Platform::Aax {

// The host's controller of one plug-in instance. Main thread unless stated.
class IAaxController {
public:
    virtual Result GetInputStemFormat(uint32_t& stemFormat) const = 0;
    virtual Result GetOutputStemFormat(uint32_t& stemFormat) const = 0;
    virtual Result GetSampleRate(double& sampleRate) const = 0;
    // Any thread.
    virtual Result SetSignalLatency(int32_t samples) = 0;
    // Posts size bytes to a context field of every component of the instance.
    virtual Result PostPacket(int32_t field, const void* data, uint32_t size) = 0;
    // A notification of the plug-in to the host.
    virtual Result SendNotification(uint32_t type) = 0;
    virtual ~IAaxController() = default;
};

} // namespace Vesk::Platform::Aax
