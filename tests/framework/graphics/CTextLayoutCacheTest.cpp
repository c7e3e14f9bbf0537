#include "framework/graphics/CTextLayoutCache.h"
#include "framework/graphics/CairoText.h"
#include "tests/support/graphics/InvalidUtf8Texts.h"

#include <cairo.h>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Vesk;
using namespace Vesk::Graphics;

namespace {

// A small image and a context on it, for measuring.
class CContext {
public:
    CContext() : m_image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8)), m_cr(cairo_create(m_image)) {}
    ~CContext()
    {
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_image);
    }
    CContext(const CContext&) = delete;
    CContext& operator=(const CContext&) = delete;
    cairo_t* Get() const { return m_cr; }

private:
    cairo_surface_t* m_image;
    cairo_t* m_cr;
};

// A font, transform and font options selected into a context, as drawing code leaves them.
struct SFontState {
    const char* name;
    std::function<void(cairo_t*)> select;
};

void Select(cairo_t* cr, const char* family, double size, cairo_font_slant_t slant = CAIRO_FONT_SLANT_NORMAL,
            cairo_font_weight_t weight = CAIRO_FONT_WEIGHT_NORMAL)
{
    cairo_identity_matrix(cr);
    cairo_select_font_face(cr, family, slant, weight);
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

const std::vector<SFontState>& FontStates()
{
    static const std::vector<SFontState> states = {
        {"sans 24", [](cairo_t* cr) { Select(cr, "DejaVu Sans", 24); }},
        {"sans 12", [](cairo_t* cr) { Select(cr, "DejaVu Sans", 12); }},
        {"sans 12 bold", [](cairo_t* cr) { Select(cr, "DejaVu Sans", 12, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD); }},
        {"sans 12 italic", [](cairo_t* cr) { Select(cr, "DejaVu Sans", 12, CAIRO_FONT_SLANT_ITALIC); }},
        {"serif 12", [](cairo_t* cr) { Select(cr, "DejaVu Serif", 12); }},
        {"sans 12 scaled 1.5",
         [](cairo_t* cr) {
             Select(cr, "DejaVu Sans", 12);
             cairo_scale(cr, 1.5, 1.5);
         }},
        {"sans 12 unhinted metrics",
         [](cairo_t* cr) {
             Select(cr, "DejaVu Sans", 12);
             cairo_font_options_t* options = cairo_font_options_create();
             cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
             cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
             cairo_set_font_options(cr, options);
             cairo_font_options_destroy(options);
         }},
    };
    return states;
}

// Latin, Latin with marks (composed and combining), CJK from a fallback font, right to left,
// mixed directions, nothing, and bytes that are not UTF-8 (measured as nothing).
const std::vector<std::string>& Texts()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> all = {"Level",
                                        "Gr\xC3\xBC\xC3\x9F"
                                        "e",
                                        "e\xCC\x81",
                                        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                                        "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
                                        "abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 12",
                                        ""};
        for (const char* invalid : TestSupport::kInvalidUtf8Texts)
            all.emplace_back(invalid);
        return all;
    }();
    return texts;
}

bool Same(const Geometry::Rectangle<double>& x, const Geometry::Rectangle<double>& y)
{
    return x.x == y.x && x.y == y.y && x.width == y.width && x.height == y.height;
}

void ExpectSame(const TextLineExtents& a, const TextLineExtents& b, const std::string& what)
{
    const Geometry::Rectangle<double>* const boxes[2][2] = {{&a.ink, &a.logical}, {&b.ink, &b.logical}};
    for (int i = 0; i < 2; ++i) {
        const Geometry::Rectangle<double>& x = *boxes[0][i];
        const Geometry::Rectangle<double>& y = *boxes[1][i];
        EXPECT_TRUE(Same(x, y)) << what << (i == 0 ? ": ink " : ": logical ") << x.x << "," << x.y << " " << x.width << "x"
                                << x.height << " against " << y.x << "," << y.y << " " << y.width << "x" << y.height;
    }
}

// The extents of a text measured from nothing kept.
TextLineExtents MeasureFresh(cairo_t* cr, const std::string& text)
{
    CTextLayoutCache::ForThisThread().Clear();
    return GetTextLineExtents(cr, text.data(), text.size());
}

struct CTextLayoutCacheTest : testing::Test {
    void SetUp() override { CTextLayoutCache::ForThisThread().Clear(); }
    void TearDown() override { CTextLayoutCache::ForThisThread().Clear(); }
    CContext context;
};

// Measured again, a text in any font, transform and options has exactly the extents it had when
// nothing was kept, also when the same text comes in other fonts, sizes and options in between.
TEST_F(CTextLayoutCacheTest, KeptExtentsAreThoseOfAFreshMeasureInEveryFont)
{
    cairo_t* cr = context.Get();
    std::vector<std::vector<TextLineExtents>> fresh;
    for (const SFontState& state : FontStates()) {
        state.select(cr);
        fresh.emplace_back();
        for (const std::string& text : Texts())
            fresh.back().push_back(MeasureFresh(cr, text));
    }
    // The fonts measure the same text apart: a kept measure served for another font shows.
    for (std::size_t a = 0; a < FontStates().size(); ++a)
        for (std::size_t b = a + 1; b < FontStates().size(); ++b)
            EXPECT_FALSE(Same(fresh[a][0].ink, fresh[b][0].ink) && Same(fresh[a][0].logical, fresh[b][0].logical))
                << FontStates()[a].name << " / " << FontStates()[b].name;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t t = 0; t < Texts().size(); ++t) {
            for (std::size_t s = 0; s < FontStates().size(); ++s) {
                FontStates()[s].select(cr);
                const std::string& text = Texts()[t];
                ExpectSame(GetTextLineExtents(cr, text.data(), text.size()), fresh[s][t],
                           std::string(FontStates()[s].name) + " '" + text + "' round " + std::to_string(round));
            }
        }
    }
}

// Past the number of layouts kept, and for a text too long to keep, every measure is still that of
// a fresh one, and a text kept before is not given the extents of one that was not.
TEST_F(CTextLayoutCacheTest, PastItsCapEveryTextStillMeasuresAsFresh)
{
    cairo_t* cr = context.Get();
    FontStates()[1].select(cr);
    std::vector<std::string> texts;
    for (int i = 0; i < 400; ++i)
        texts.push_back("Channel " + std::to_string(i * 7));
    texts.push_back(std::string(600, 'W') + std::string(600, 'i')); // longer than a kept text
    std::vector<TextLineExtents> fresh;
    for (const std::string& text : texts)
        fresh.push_back(MeasureFresh(cr, text));
    const std::string& longest = texts.back();
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            ExpectSame(GetTextLineExtents(cr, texts[i].data(), texts[i].size()), fresh[i], texts[i].substr(0, 20));
            ExpectSame(GetTextLineExtents(cr, longest.data(), longest.size()), fresh.back(), "the long text");
            ExpectSame(GetTextLineExtents(cr, texts[i].data(), texts[i].size()), fresh[i], texts[i].substr(0, 20) + " again");
        }
    }
}

} // namespace
