#pragma once
#include <cstddef>
#include <cstdint>

namespace Vesk::CoreUtilities {

// Base-64 codecs. Every result is an array-new buffer that the caller frees with delete[].

// Standard alphabet with "=" padding; the text is 4 * ceil(count / 3) characters long.
char* EncodeBase64(const unsigned char* bytes, std::size_t count);
// Alphabet A-Z a-z 0-9 "." "_" without padding, usable in XML element and file names.
char* EncodeBase64FileSafe(const unsigned char* bytes, std::size_t count);

// Standard alphabet only. A null text, or one whose length is not a multiple of 4, gives
// no buffer (size 0); the empty text gives an empty buffer.
unsigned char* DecodeBase64(const char* text, std::size_t& size);
unsigned char* DecodeBase64(const char* text, std::int32_t& size);
// Byte count that the first length characters of text decode to (0 when malformed).
std::size_t DecodedBase64Size(const char* text, std::size_t length);
// Decodes into a buffer of at least DecodedBase64Size bytes; returns the byte count.
std::size_t DecodeBase64Into(unsigned char* buffer, const char* text);

} // namespace Vesk::CoreUtilities
