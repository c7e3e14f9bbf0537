#pragma once
// Failures inside our Audio Unit base classes travel as exceptions and become the unit's result
// code at the entry the host called: an error carrying its code, an allocation failure, or a bare
// status (32-bit or 16-bit) thrown as a number.
#include <exception>

#include "platform/audiounit/AudioUnitTypes.h"

namespace Vesk::Platform::AU {

class CAUError : public std::exception {
public:
    explicit CAUError(OSStatus code) : m_code(code) {}
    [[nodiscard]] OSStatus GetCode() const { return m_code; }
    const char* what() const noexcept override { return "Audio Unit error"; }

private:
    OSStatus m_code;
};

// The result code of the exception being handled; call it only inside a catch block. CAUError
// gives its code, std::bad_alloc memFullErr (-108), an int its value, a short its value
// sign-extended, anything else -1.
[[nodiscard]] OSStatus StatusFromCurrentException() noexcept;

// Runs call and answers its result, or the result code of what it threw.
template <class F>
OSStatus GuardedCall(F&& call) noexcept
{
    try {
        return call();
    } catch (...) {
        return StatusFromCurrentException();
    }
}

} // namespace Vesk::Platform::AU
