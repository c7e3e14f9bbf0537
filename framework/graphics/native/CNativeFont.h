#pragma once

#include <atomic>
#include <cairo.h>
#include <string>

namespace Vesk::Graphics {

// Our stand-in for a platform font: a face found through fontconfig, realised as a cairo font
// face, with its point size. Reference-counted with atomic counts: a new font has the count 1,
// Retain adds one, Release drops one and deletes the font at 0. Any thread.
class CNativeFont {
public:
    // A font of the family (fontconfig substitutes a face it has), the size in points (0: the
    // default of 12) and the traits: bit 0 italic, bit 1 bold. Null when fontconfig finds nothing.
    [[nodiscard]] static CNativeFont* Create(const char* family, double size, int traits);
    // The user-interface font: fontconfig's "sans-serif" at 13 points.
    [[nodiscard]] static CNativeFont* CreateUIFont();

    CNativeFont* Retain();
    void Release();

    cairo_font_face_t* GetFace() const { return m_face; }
    double GetSize() const { return m_size; }
    // The family fontconfig matched (ASCII for the fonts we ship; may be empty).
    const char* GetFamilyName() const { return m_family.c_str(); }
    // Bit 0 italic, bit 1 bold.
    int GetTraits() const { return m_traits; }

    // What a face made by Create was matched as, kept on the face itself so that text layout can
    // ask for the same family and traits while the face is selected into a context (the face may
    // outlive its font).
    struct FaceTraits {
        std::string family;
        int traits = 0;
    };
    // The traits of a face made by Create; null for any other face. Any thread.
    static const FaceTraits* GetFaceTraits(cairo_font_face_t* face);

private:
    CNativeFont() = default;
    ~CNativeFont();
    CNativeFont(const CNativeFont&) = delete;
    CNativeFont& operator=(const CNativeFont&) = delete;

    std::atomic<int> m_count{1};
    cairo_font_face_t* m_face = nullptr;
    double m_size = 0;
    std::string m_family;
    int m_traits = 0;
};

using NativeFontRef = CNativeFont*;

} // namespace Vesk::Graphics
