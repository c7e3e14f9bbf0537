/*
 * Turns a family, size and traits into a cairo font face by way of a fontconfig match. Create
 * builds the pattern, makes the face from the match and records what was really found, both in the
 * font and on the face. The font holds one reference to its face, and the face's traits are freed
 * by cairo together with the face. Release is the way to give up a font, as the destructor is
 * private.
 */
#include "framework/graphics/native/CNativeFont.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <mutex>
#include <utility>

namespace Vesk::Graphics {

namespace {

constexpr double kDefaultSize = 12.0;
constexpr double kUIFontSize = 13.0;

FcPattern* MatchPattern(const char* family, double size, int traits)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return nullptr;
    // Without a family the pattern names none, and fontconfig's configuration picks a default.
    if (family && *family)
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddDouble(pattern, FC_SIZE, size);
    FcPatternAddInteger(pattern, FC_SLANT, (traits & 1) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WEIGHT, (traits & 2) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // Both substitutions have to run before FcFontMatch: they add the configured replacements and
    // fill in the properties the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

const cairo_user_data_key_t kFaceTraitsKey{};

void DeleteFaceTraits(void* traits)
{
    delete static_cast<CNativeFont::FaceTraits*>(traits);
}

// cairo hands out one face for equal patterns, to any thread: the first font made on a face
// attaches its traits (those of every font on it, as the pattern is the same) under the lock, and
// no one changes them afterwards, so that text layout reads them without a lock.
void AttachFaceTraits(cairo_font_face_t* face, CNativeFont::FaceTraits traits)
{
    static std::mutex attachLock;
    std::lock_guard guard(attachLock);
    if (cairo_font_face_get_user_data(face, &kFaceTraitsKey))
        return;
    auto* attached = new CNativeFont::FaceTraits(std::move(traits));
    // When cairo refuses the data it does not take ownership, so the traits are deleted here.
    if (cairo_font_face_set_user_data(face, &kFaceTraitsKey, attached, DeleteFaceTraits) != CAIRO_STATUS_SUCCESS)
        delete attached;
}

int TraitsOf(FcPattern* match)
{
    // The presets stay when the match lacks a property. Oblique counts as italic as well, while a
    // demi-bold weight lies below FC_WEIGHT_BOLD and sets no bold bit.
    int slant = FC_SLANT_ROMAN;
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    return (slant != FC_SLANT_ROMAN ? 1 : 0) | (weight >= FC_WEIGHT_BOLD ? 2 : 0);
}

} // namespace

CNativeFont* CNativeFont::Create(const char* family, double size, int traits)
{
    if (size <= 0)
        size = kDefaultSize;
    FcPattern* match = MatchPattern(family, size, traits);
    if (!match)
        return nullptr;
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    if (!face || cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        if (face)
            cairo_font_face_destroy(face);
        FcPatternDestroy(match);
        return nullptr;
    }
    auto* font = new CNativeFont;
    font->m_face = face;
    font->m_size = size;
    // Read from the match, not from the request: bold asked of a family with no bold face can come
    // back as 0.
    font->m_traits = TraitsOf(match);
    FcChar8* name = nullptr;
    // The name points into the pattern, so it is copied before the pattern is destroyed.
    if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
        font->m_family = reinterpret_cast<const char*>(name);
    FcPatternDestroy(match);
    AttachFaceTraits(face, FaceTraits{font->m_family, font->m_traits});
    return font;
}

const CNativeFont::FaceTraits* CNativeFont::GetFaceTraits(cairo_font_face_t* face)
{
    return face ? static_cast<const FaceTraits*>(cairo_font_face_get_user_data(face, &kFaceTraitsKey)) : nullptr;
}

CNativeFont* CNativeFont::CreateUIFont()
{
    return Create("sans-serif", kUIFontSize, 0);
}

CNativeFont* CNativeFont::Retain()
{
    // The caller already holds a reference, so the count needs no ordering here.
    m_count.fetch_add(1, std::memory_order_relaxed);
    return this;
}

void CNativeFont::Release()
{
    // fetch_sub returns the count before the drop, so 1 means this was the last reference. The
    // acquire-release order lets the deleting thread see what the others wrote before letting go.
    if (m_count.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

CNativeFont::~CNativeFont()
{
    if (m_face)
        cairo_font_face_destroy(m_face);
}

} // namespace Vesk::Graphics
