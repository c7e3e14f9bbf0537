/*
 * Converts UTF-8 text into system strings and into NFC form. A path goes from UTF-8 to UTF-16,
 * through ICU's normalizer and back to UTF-8 in a new[] buffer. No state is kept between calls,
 * and a step that fails leaves the caller's pointer null.
 */
#include "framework/gui/native/GUIStrings.h"
#include <cstring>
#include <limits>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <vector>

namespace Vesk::GUI {

Platform::CF::CFStringRef MakeNSString(const char* utf8)
{
    return Platform::CF::StringCreateWithUTF8(utf8 ? utf8 : "");
}

namespace {

// UTF-8 to UTF-16 with ICU's strict conversion; false for ill-formed text or one too long.
bool ToUTF16(const char* utf8, std::vector<UChar>& units)
{
    const size_t length = std::strlen(utf8);
    // Half the int32_t range keeps length + 1 within the int32_t sizes ICU takes.
    if (length > static_cast<size_t>(std::numeric_limits<int32_t>::max() / 2))
        return false;
    // UTF-16 never needs more units than UTF-8 has bytes; the extra one holds the terminator.
    units.resize(length + 1);
    UErrorCode status = U_ZERO_ERROR;
    int32_t written = 0;
    u_strFromUTF8(units.data(), static_cast<int32_t>(units.size()), &written, utf8, static_cast<int32_t>(length), &status);
    units.resize(static_cast<size_t>(written));
    return U_SUCCESS(status);
}

} // namespace

bool GetPrecomposedUTF8(const char* utf8Path, char*& precomposed)
{
    precomposed = nullptr;
    if (!utf8Path)
        return true;
    std::vector<UChar> source;
    if (!ToUTF16(utf8Path, source))
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    // Composition never makes a text longer.
    std::vector<UChar> composed(source.size() + 1);
    const int32_t length = U_SUCCESS(status) ? unorm2_normalize(nfc, source.data(), static_cast<int32_t>(source.size()),
                                                                composed.data(), static_cast<int32_t>(composed.size()), &status)
                                             : 0;
    if (U_FAILURE(status))
        return false;
    int32_t bytes = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(nullptr, 0, &bytes, composed.data(), length, &status); // measures
    // Measuring non-empty text into no buffer sets an overflow status, and ICU does nothing when
    // entered with a failure, so it is cleared. A lone "é" measures 2 bytes and gets a 3-byte
    // buffer.
    status = U_ZERO_ERROR;
    auto* out = new char[static_cast<size_t>(bytes) + 1];
    u_strToUTF8(out, bytes + 1, nullptr, composed.data(), length, &status);
    if (U_FAILURE(status)) {
        delete[] out;
        return false;
    }
    precomposed = out;
    return true;
}

} // namespace Vesk::GUI
