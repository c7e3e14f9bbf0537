/*
 * Converts between UTF-8 text and code points. CountCharacters walks a text sequence by sequence
 * and decodes the first one, taking a malformed byte as a character of its own, while
 * EncodeCharacter writes a single code point.
 */
#include "framework/gui/native/NativeEvent.h"

namespace Vesk::GUI::Native {

namespace {

// Length of the UTF-8 sequence a lead byte opens; 0 for a byte that opens none.
int SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

} // namespace

int CountCharacters(const char* utf8, uint32_t* first)
{
    if (first)
        *first = 0;
    if (!utf8)
        return 0;
    int count = 0;
    auto const* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        int const length = SequenceLength(*p);
        // Shifting 0x7F by the length gives the mask for the lead byte's payload: 0xE2 opens three
        // bytes, 0x7F >> 3 is 0x0F, and 0x02 remains.
        uint32_t code = length <= 1 ? *p : (*p & (0x7F >> length));
        int used = 1;
        // Ends at the first byte that is no continuation, the terminating zero included, so a
        // cut-off sequence neither runs past the text nor swallows the next character.
        for (; used < length && (p[used] & 0xC0) == 0x80; ++used)
            code = (code << 6) | (p[used] & 0x3F);
        if (count == 0 && first)
            *first = code;
        ++count;
        p += used;
    }
    return count;
}

bool EncodeCharacter(uint32_t code, char* buffer)
{
    auto* out = reinterpret_cast<unsigned char*>(buffer);
    if (code < 0x80) {
        out[0] = static_cast<unsigned char>(code);
        out[1] = 0;
    } else if (code < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | (code >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        out[2] = 0;
    } else if (code < 0x10000) {
        // The function-key codes take this form: 0xF700 becomes EF 9C 80.
        out[0] = static_cast<unsigned char>(0xE0 | (code >> 12));
        out[1] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        out[3] = 0;
    } else if (code < 0x110000) {
        out[0] = static_cast<unsigned char>(0xF0 | (code >> 18));
        out[1] = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
        out[3] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        out[4] = 0;
    } else {
        out[0] = 0;
        return false;
    }
    return true;
}

} // namespace Vesk::GUI::Native
