#pragma once
#include <cstdint>

namespace Vesk::Core {

// Receives typed text messages from long operations (loading skins and
// models, scanning plug-ins). Types 0, 1 and 2 are used; callers count type 0
// messages as failures.
class IMessageLog {
public:
    virtual void Log(int32_t type, const char* text, uint32_t level) = 0;
    // Whether the text of a message of that type is kept (a log that keeps only the place and
    // type of some messages says so, and a caller may then hand it an empty text it did not build).
    [[nodiscard]] virtual bool KeepsText(int32_t /*type*/) const { return true; }
    virtual ~IMessageLog() = default;
};

} // namespace Vesk::Core
