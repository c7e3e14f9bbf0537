/*
 * Checks that GuardedCall turns an exception thrown inside it into a status code and passes a
 * normal result through.
 */
#include "platform/audiounit/CAUError.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

namespace Vesk::Platform::AU {
namespace {

TEST(CAUErrorTest, EachKindOfExceptionBecomesItsResultCode)
{
    struct Row {
        const char* what;
        std::function<void()> thrower;
        OSStatus expected;
    };
    const Row rows[] = {
        {"an error with its code", [] { throw CAUError(kAudioUnitErr_InvalidElement); }, -10877},
        {"an allocation failure", [] { throw std::bad_alloc(); }, -108},
        {"a 32-bit status", [] { throw int{-10868}; }, -10868},
        {"a 16-bit status, sign-extended", [] { throw short{-5}; }, -5},
        {"a 16-bit status at its lowest", [] { throw short{-32768}; }, -32768},
        {"anything else", [] { throw std::runtime_error("x"); }, -1},
        {"a foreign type", [] { throw 1.5; }, -1},
    };
    for (const Row& row : rows) {
        // The return type is spelled out so that the guarded function yields an OSStatus on the
        // path that does not throw.
        EXPECT_EQ(GuardedCall([&]() -> OSStatus {
                      row.thrower();
                      return noErr;
                  }),
                  row.expected)
            << row.what;
    }
    EXPECT_EQ(GuardedCall([] { return OSStatus{42}; }), 42) << "a call that throws nothing keeps its result";
}

} // namespace
} // namespace Vesk::Platform::AU
