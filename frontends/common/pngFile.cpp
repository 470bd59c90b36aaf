// SPDX-License-Identifier: MIT
#include <png.h>

#include <csetjmp>

#include "machine/storage/files.h"
#include "pngWriter.h"

namespace rozed {

static_assert(sizeof(Rgb) == 3, "PNG rows are written straight from the pixels");

namespace {

// libpng reports through these: keep its words for our message instead of
// letting it print to stderr, and unwind to the writer's setjmp. The file is
// made in memory and written whole by the storage module.
struct PngOutput {
    std::string bytes;
    std::string message;
};

void onPngError(png_structp png, png_const_charp message) {
    static_cast<PngOutput*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

void onPngWrite(png_structp png, png_bytep data, png_size_t length) {
    static_cast<PngOutput*>(png_get_io_ptr(png))->bytes.append(reinterpret_cast<const char*>(data), length);
}

void onPngFlush(png_structp) {}

}  // namespace

ErrorMessage writePng(const std::string& path, const std::vector<Rgb>& pixels, int width, int height) {
    PngOutput out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &out, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return "out of memory writing " + path;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "cannot write " + path + ": " + out.message;
    }
    png_set_write_fn(png, &out, onPngWrite, onPngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(pixels.data() + static_cast<std::size_t>(y) * width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return writeWholeFile(path, out.bytes, 0666);
}

}  // namespace rozed
