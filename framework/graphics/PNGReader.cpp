/*
 * Decodes a PNG file with libpng into a 32-bit context of premultiplied pixels. ReadPNGFile owns
 * the file, the libpng structures and the row table, and releases them whether or not ReadImage
 * succeeds. ReadImage has libpng write R, G, B, A bytes straight into the context; ConvertPixels
 * then rewrites them in place, so it must run exactly once, after a complete read.
 */
#include "framework/graphics/ImageFunctions.h"

#include "framework/core/system/RegularFiles.h"
#include "framework/graphics/native/BitmapFormat.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <png.h>

namespace Vesk::Graphics {

namespace {

// The largest width or height a PNG header may state.
constexpr png_uint_32 kMaxPNGDimension = 1u << 16;

// Whatever the file's format, rows must come out as four 8-bit channels, because ReadImage spaces
// its row pointers by width * 4 bytes.
void SetUpTransformations(png_structp png, png_infop info, int bitDepth, int colorType, int interlace)
{
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_expand(png);
    if (colorType == PNG_COLOR_TYPE_GRAY)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (bitDepth < 8)
        png_set_packing(png);
    // Images without alpha get a fourth byte of 255, which makes them opaque.
    png_set_filler(png, 255, PNG_FILLER_AFTER);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if (interlace != PNG_INTERLACE_NONE)
        png_set_interlace_handling(png);
}

// Bytes R, G, B, A become premultiplied words; true when some alpha is below 255.
bool ConvertPixels(CBitmapContext& context)
{
    bool transparent = false;
    std::uint8_t* data = context.GetData();
    std::size_t const count = static_cast<std::size_t>(context.GetWidth()) * static_cast<std::size_t>(context.GetHeight());
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* p = data + i * 4;
        std::uint32_t const a = p[3];
        // Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 =
        // 100. All channels are read before the word overwrites the same four bytes.
        std::uint32_t const r = (a * p[0] + 127) / 255;
        std::uint32_t const g = (a * p[1] + 127) / 255;
        std::uint32_t const b = (a * p[2] + 127) / 255;
        std::uint32_t const word = a << 24 | r << 16 | g << 8 | b;
        std::memcpy(p, &word, 4);
        transparent = transparent || a < 255;
    }
    return transparent;
}

// Reads the image into a new context; null on any libpng error. Kept free of objects with
// destructors between setjmp and the reads, as libpng's error path jumps back.
CBitmapContext* ReadImage(std::FILE* file, png_structp png, png_infop info, png_bytep* volatile* rows)
{
    if (setjmp(png_jmpbuf(png)))
        return nullptr;
    // A header stating a larger side fails inside png_read_info and jumps back to the setjmp
    // above; accepted sides fit the int casts below.
    png_set_user_limits(png, kMaxPNGDimension, kMaxPNGDimension);
    png_init_io(png, file);
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    SetUpTransformations(png, info, bitDepth, colorType, interlace);
    // Has to follow the transformation requests, so that libpng applies them to the rows it
    // delivers.
    png_read_update_info(png, info);
    CBitmapContext* context = CBitmapContext::Create(static_cast<int>(width), static_cast<int>(height), 32);
    if (!context)
        return nullptr;
    *rows = static_cast<png_bytep*>(std::calloc(height, sizeof(png_bytep)));
    if (!*rows) {
        delete context;
        return nullptr;
    }
    for (png_uint_32 i = 0; i < height; ++i)
        (*rows)[i] = context->GetData() + static_cast<std::size_t>(i) * static_cast<std::size_t>(width) * 4;
    // Armed anew now that a context exists, so an error during the read deletes it. The context
    // variable is set before this setjmp and not changed afterwards, so its value survives the
    // jump. The row table is left to ReadPNGFile.
    if (setjmp(png_jmpbuf(png))) {
        delete context;
        return nullptr;
    }
    png_read_image(png, *rows);
    return context;
}

} // namespace

CBitmapContext* ReadPNGFile(const char* path, bool& transparent)
{
    if (!path)
        return nullptr;
    std::FILE* file = System::OpenRegularFile(path);
    if (!file)
        return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // ReadImage stores its row table here, which lets it be freed after an error jump too.
    png_bytep* volatile rows = nullptr;
    CBitmapContext* context = info ? ReadImage(file, png, info, &rows) : nullptr;
    std::free(rows);
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    std::fclose(file);
    if (context)
        transparent = ConvertPixels(*context);
    return context;
}

} // namespace Vesk::Graphics
