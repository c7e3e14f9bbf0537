#pragma once

#include "framework/core/core/CColor.h"
#include "framework/graphics/IConstSVGImage.h"

typedef struct _RsvgHandle RsvgHandle;

namespace Vesk::Graphics {

class CRsvgLibrary;

// An SVG image parsed by librsvg (units "px", 96 dots per inch). Documents are outside input:
// librsvg keeps its parser limits, an image without a usable size or larger than the bitmap cap
// on a side is refused, and text documents have no base, so they load no external files.
// Used by one thread at a time.
class CNanoSVGImage : public IConstSVGImage {
public:
    // Null for a null path or a file that cannot be parsed.
    [[nodiscard]] static CNanoSVGImage* LoadFromFile(const char* path);
    // Null for null text or text that cannot be parsed; the colour is the current colour.
    [[nodiscard]] static CNanoSVGImage* LoadFromText(const char* text, const Core::CColor& currentColor);
    ~CNanoSVGImage() override;
    CNanoSVGImage(const CNanoSVGImage&) = delete;
    CNanoSVGImage& operator=(const CNanoSVGImage&) = delete;

    double GetWidth() const override { return m_width; }
    double GetHeight() const override { return m_height; }
    void Draw(IDrawSurface& surface) const override;

private:
    CNanoSVGImage(const CRsvgLibrary& rsvg, RsvgHandle* handle) : m_rsvg(rsvg), m_handle(handle) {}
    static CNanoSVGImage* Adopt(const CRsvgLibrary& rsvg, RsvgHandle* handle);

    const CRsvgLibrary& m_rsvg;
    RsvgHandle* m_handle;
    double m_width = 0;
    double m_height = 0;
};

} // namespace Vesk::Graphics
