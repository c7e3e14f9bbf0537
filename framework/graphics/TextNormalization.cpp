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
    gchar* normalized = g_utf8_normalize(text, -1, G_NORMALIZE_DEFAULT_COMPOSE);
    if (!normalized)
        return false;
    out.assign(normalized);
    g_free(normalized);
    return true;
}

} // namespace Vesk::Graphics
