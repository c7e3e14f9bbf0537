// Draws the standalone program's splash picture "splash.png" into the folder given as the only
// argument: a dark panel with the product's name, a row of mixer strips and room for the two white
// texts the program writes over it (the version at the top right, the start-up step at the bottom
// left). The picture is twice its shown size (320 x 160), for the program loads it at a scale of 0.5.
// Its rows are stored unfiltered: the program reads the picture before its engine starts, and
// unfiltered rows read in about half the time of filtered ones, in a smaller file for a picture
// of flat colours.
#include <cairo.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 320;
// The drawing's own units: 800 x 400, scaled down to the picture.
constexpr double kDesignWidth = 800;
constexpr double kDesignHeight = 400;
constexpr int kStrips = 9;

void Background(cairo_t* cr)
{
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, kDesignHeight);
    cairo_pattern_add_color_stop_rgb(shade, 0.0, 0.13, 0.15, 0.18);
    cairo_pattern_add_color_stop_rgb(shade, 1.0, 0.06, 0.07, 0.09);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
}

// Fader slots with their thumbs and a lit meter beside each, in the panel's middle band.
void Strips(cairo_t* cr)
{
    const double left = 500;
    const double pitch = 32;
    const double top = 120;
    const double bottom = 300;
    for (int strip = 0; strip < kStrips; ++strip) {
        const double x = left + strip * pitch;
        cairo_set_source_rgb(cr, 0.03, 0.03, 0.04);
        cairo_rectangle(cr, x, top, 6, bottom - top);
        cairo_fill(cr);
        const double level = 0.35 + 0.5 * std::fabs(std::sin(strip * 1.7 + 0.4));
        const double lit = (bottom - top) * level;
        cairo_pattern_t* meter = cairo_pattern_create_linear(0, bottom, 0, top);
        cairo_pattern_add_color_stop_rgb(meter, 0.0, 0.30, 0.82, 0.38);
        cairo_pattern_add_color_stop_rgb(meter, 0.75, 0.96, 0.82, 0.20);
        cairo_pattern_add_color_stop_rgb(meter, 1.0, 0.90, 0.22, 0.20);
        cairo_set_source(cr, meter);
        cairo_rectangle(cr, x + 1, bottom - lit, 4, lit);
        cairo_fill(cr);
        cairo_pattern_destroy(meter);
        const double thumb = top + (bottom - top) * (1.0 - level) - 6;
        cairo_set_source_rgb(cr, 0.78, 0.80, 0.82);
        cairo_rectangle(cr, x + 10, thumb, 16, 12);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.96, 0.62, 0.18);
        cairo_rectangle(cr, x + 10, thumb + 5, 16, 2);
        cairo_fill(cr);
    }
}

void Text(cairo_t* cr, const char* text, double x, double y, double size, bool bold)
{
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text);
}

void Name(cairo_t* cr)
{
    cairo_set_source_rgb(cr, 0.96, 0.62, 0.18);
    Text(cr, "Lumbra", 48, 206, 88, true);
    cairo_set_source_rgb(cr, 0.22, 0.78, 0.80);
    Text(cr, "The mixing hub", 52, 256, 28, false);
    cairo_set_source_rgb(cr, 0.55, 0.58, 0.62);
    Text(cr, "Tarnwick Audio", 52, 296, 22, false);
    // A thin rule above the start-up step the program writes at the bottom left.
    cairo_set_source_rgb(cr, 0.25, 0.27, 0.30);
    cairo_rectangle(cr, 0, kDesignHeight - 64, kDesignWidth, 2);
    cairo_fill(cr);
}

// The surface's pixels as an 8-bit RGB PNG without row filters.
bool WritePNG(cairo_surface_t* surface, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(png, 9);
        png_write_info(png, info);
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        std::vector<png_byte> row(static_cast<size_t>(kWidth) * 3);
        for (int y = 0; y < kHeight; ++y) {
            const auto* pixels = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < kWidth; ++x) {
                row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(pixels[x] >> 16);
                row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(pixels[x] >> 8);
                row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(pixels[x]);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
        written = true;
    }
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return std::fclose(file) == 0 && written;
}

} // namespace

// fontconfig keeps its font patterns until the process ends; a sanitizer build's leak checker
// is told to ignore them.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kWidth / kDesignWidth, kHeight / kDesignHeight);
    Background(cr);
    Strips(cr);
    Name(cr);
    cairo_destroy(cr);
    const std::string path = std::string(argv[1]) + "/splash.png";
    const bool written = WritePNG(surface, path);
    cairo_surface_destroy(surface);
    if (!written) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
