#pragma once
#include <cstdint>

namespace Vesk::Core {

// Receives typed text messages from long operations (loading skins and
// models, scanning plug-ins). Types 0, 1 and 2 are used; callers count type 0
// messages as failures.
class IMessageLog {
public:
    virtual void Log(int32_t type, const char* text, uint32_t level) = 0;
    virtual ~IMessageLog() = default;
};

} // namespace Vesk::Core
