// Screenshots as PNG, through libpng: truecolour, 8 bits a channel, compressed, written into
// memory so that the file is touched only once the whole image exists.
//
// libpng reports an error by longjmp out of the call that met it. The frame that calls setjmp
// holds nothing with a destructor and changes nothing it reads after the jump, and the write
// callback leaves its exception handler before it raises a libpng error, so a jump skips no
// cleanup.
#include <png.h>

#include <csetjmp>
#include <new>

#include "veneer/platform/backend/headless/internal/imagefile.h"

namespace veneer::backend::headless {
namespace {

[[noreturn]] void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// A warning is not a failure, and the caller has no one to tell.
void OnWarning(png_structp, png_const_charp) {}

void Append(png_structp png, png_bytep data, size_t size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    bool stored = true;
    try {
        out->insert(out->end(), data, data + size);
    } catch (const std::bad_alloc&) {
        stored = false;
    }
    if (!stored)
        png_error(png, "out of memory");
}

void Flush(png_structp) {}

void ToRgb(const std::uint32_t* row, int width, png_bytep out) {
    for (int x = 0; x < width; ++x) {
        *out++ = static_cast<png_byte>(row[x] >> 16);
        *out++ = static_cast<png_byte>(row[x] >> 8);
        *out++ = static_cast<png_byte>(row[x]);
    }
}

// False when libpng gave up (an image it cannot hold, no memory).
bool Write(png_structp png, png_infop info, const Surface& image, std::vector<std::uint8_t>* out,
           png_bytep row) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, out, Append, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        ToRgb(image.Row(y), image.width, row);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    return true;
}

} // namespace

std::vector<std::uint8_t> EncodePng(const Surface& image) {
    std::vector<std::uint8_t> bytes;
    std::vector<png_byte> row(3 * static_cast<std::size_t>(image.width));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = info && Write(png, info, image, &bytes, row.data());
    png_destroy_write_struct(&png, &info);
    if (!written)
        bytes.clear();
    return bytes;
}

} // namespace veneer::backend::headless
