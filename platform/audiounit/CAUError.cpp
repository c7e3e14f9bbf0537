/*
 * Rethrows the exception being handled so that typed handlers can turn it into a status; without
 * an active exception, the rethrow ends the program.
 */
#include "platform/audiounit/CAUError.h"

#include <new>

namespace Vesk::Platform::AU {

OSStatus StatusFromCurrentException() noexcept
{
    try {
        throw;
    } catch (const CAUError& error) {
        return error.GetCode();
    } catch (const std::bad_alloc&) {
        return memFullErr;
    } catch (int status) {
        return static_cast<OSStatus>(status);
    } catch (short status) {
        return static_cast<OSStatus>(status);
    } catch (...) {
        return -1;
    }
}

} // namespace Vesk::Platform::AU
