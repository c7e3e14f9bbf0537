#include "framework/graphics/TextNormalization.h"

#include <glib.h>

namespace Vesk::Graphics {

namespace {

bool IsPlainAscii(const char* text)
{
    for (const char* p = text; *p; ++p) {
        if (static_cast<unsigned char>(*p) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

bool IsValidText(const char* text, std::ptrdiff_t bytes)
{
    // glib's check refuses truncated and overlong sequences, surrogates and code points beyond
    // U+10FFFF, and never reads past the terminator or the given length.
    return text != nullptr && g_utf8_validate(text, bytes < 0 ? -1 : static_cast<gssize>(bytes), nullptr);
}

const char* ValidTextOrEmpty(const char* text)
{
    return IsValidText(text) ? text : "";
}

bool NormalizeText(const char* text, std::string& out)
{
    out.clear();
    if (!text)
        return false;
    // ASCII is its own canonical form: the common case needs no conversion.
    if (IsPlainAscii(text)) {
        out.assign(text);
        return true;
    }
    // The normalisation itself trusts its input: a lead byte at the end makes it read past the
    // terminator, and an encoded surrogate comes out as bytes that are not UTF-8.
    if (!IsValidText(text))
        return false;
    gchar* normalized = g_utf8_normalize(text, -1, G_NORMALIZE_DEFAULT_COMPOSE);
    if (!normalized)
        return false;
    out.assign(normalized);
    g_free(normalized);
    return true;
}

} // namespace Vesk::Graphics
