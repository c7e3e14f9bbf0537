/*
 * Converts between bytes and base-64 text. Both encoders run one loop that differs by alphabet and
 * by whether short groups are padded. Decoding measures the text first, then fills a buffer of
 * that size, so the size count and the decoding loop must apply the same padding tests to each
 * group of four. Results are array-new buffers that pass to the caller.
 */
#include "framework/core/coreutilities/Base64.h"

#include <cstring>
#include <limits>

namespace Vesk::CoreUtilities {

namespace {

const char kStandardAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char kFileSafeAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._";
// One past the largest six-bit value, so it can't collide with a real alphabet index.
constexpr unsigned char kPad = 64;

char* Encode(const unsigned char* bytes, std::size_t count, const char* alphabet, bool pad)
{
    if (bytes == nullptr)
        count = 0;
    // Rounds up without computing count + 2, which could wrap. Null input gives zero groups and so
    // an empty text, not a null result.
    const std::size_t groups = count / 3 + (count % 3 != 0 ? 1 : 0);
    char* text = new char[groups * 4 + 1];
    char* out = text;
    for (std::size_t i = 0; i < count; i += 3) {
        const std::size_t left = count - i;
        const unsigned b0 = bytes[i];
        const unsigned b1 = left > 1 ? bytes[i + 1] : 0;
        const unsigned b2 = left > 2 ? bytes[i + 2] : 0;
        // Cuts 24 bits into four six-bit indexes. The two bytes 77, 97 give 19, 22, 4 and kPad:
        // "TWE=" when padded, "TWE" when file-safe.
        const unsigned char index[4] = {
            static_cast<unsigned char>(b0 >> 2),
            static_cast<unsigned char>(((b0 & 3) << 4) | (b1 >> 4)),
            left > 1 ? static_cast<unsigned char>(((b1 & 15) << 2) | (b2 >> 6)) : kPad,
            left > 2 ? static_cast<unsigned char>(b2 & 63) : kPad,
        };
        for (unsigned char value : index) {
            if (value == kPad) {
                if (!pad)
                    break; // the file-safe form simply ends here
                *out++ = '=';
            } else {
                *out++ = alphabet[value];
            }
        }
    }
    *out = '\0';
    return text;
}

unsigned char DecodeValue(char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c - 'A');
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 'a' + 26);
    if (c >= '0' && c <= '9')
        return static_cast<unsigned char>(c - '0' + 52);
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    if (c == '=')
        return kPad;
    // The masks in the decoding loop reduce this to 63, so an unknown character, including "." and
    // "_", decodes like "/".
    return 255; // tolerated, not rejected
}

} // namespace

char* EncodeBase64(const unsigned char* bytes, std::size_t count)
{
    return Encode(bytes, count, kStandardAlphabet, true);
}

char* EncodeBase64FileSafe(const unsigned char* bytes, std::size_t count)
{
    return Encode(bytes, count, kFileSafeAlphabet, false);
}

std::size_t DecodedBase64Size(const char* text, std::size_t length)
{
    if (text == nullptr || length % 4 != 0)
        return 0;
    // Two closing "=" leave one byte, a single one leaves two: "TWE=" counts 2.
    std::size_t size = 0;
    for (std::size_t i = 0; i < length; i += 4) {
        // Padding counts in every group, not only the last.
        if (text[i + 2] == '=' && text[i + 3] == '=')
            size += 1;
        else if (text[i + 3] == '=')
            size += 2;
        else
            size += 3;
    }
    return size;
}

// Returns 0 both for rejected text and for empty text; the buffer is untouched in either case.
std::size_t DecodeBase64Into(unsigned char* buffer, const char* text)
{
    if (text == nullptr)
        return 0;
    const std::size_t length = std::strlen(text);
    if (length % 4 != 0)
        return 0;
    unsigned char* out = buffer;
    for (std::size_t i = 0; i < length; i += 4) {
        const unsigned c0 = DecodeValue(text[i]);
        const unsigned c1 = DecodeValue(text[i + 1]);
        const unsigned c2 = DecodeValue(text[i + 2]);
        const unsigned c3 = DecodeValue(text[i + 3]);
        *out++ = static_cast<unsigned char>(((c0 << 2) | ((c1 >> 4) & 3)) & 255);
        // For "TWE=" the values 19, 22, 4, 64 give 77, then 97, and the third byte is skipped.
        if (!(c2 == kPad && c3 == kPad))
            *out++ = static_cast<unsigned char>(((c1 << 4) | ((c2 >> 2) & 15)) & 255);
        if (c3 != kPad)
            *out++ = static_cast<unsigned char>(((c2 << 6) | (c3 & 63)) & 255);
    }
    return static_cast<std::size_t>(out - buffer);
}

unsigned char* DecodeBase64(const char* text, std::size_t& size)
{
    size = 0;
    if (text == nullptr)
        return nullptr;
    const std::size_t length = std::strlen(text);
    if (length % 4 != 0)
        return nullptr;
    const std::size_t expected = DecodedBase64Size(text, length);
    // At least one byte is allocated, so empty text yields a non-null buffer and null is left to
    // mean failure.
    unsigned char* bytes = new unsigned char[expected > 0 ? expected : 1];
    size = DecodeBase64Into(bytes, text);
    return bytes;
}

unsigned char* DecodeBase64(const char* text, std::int32_t& size)
{
    // Decodes at full width first, so the range check sees the true count.
    std::size_t decoded = 0;
    unsigned char* bytes = DecodeBase64(text, decoded);
    if (bytes != nullptr && decoded > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        // A count that does not fit the 32-bit form is reported as a failure, never wrapped.
        delete[] bytes;
        size = 0;
        return nullptr;
    }
    size = static_cast<std::int32_t>(decoded);
    return bytes;
}

} // namespace Vesk::CoreUtilities
