// SPDX-License-Identifier: MIT
#include "pngFile.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

namespace rozed {

static_assert(sizeof(Rgb) == 3, "PNG rows are written straight from the pixels");

namespace {

// libpng reports through these: keep its words for our message instead of
// letting it print to stderr, and unwind to the writer's setjmp.
struct PngErrors {
    std::string message;
    int fileError = 0;
};

void onPngError(png_structp png, png_const_charp message) {
    auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
    errors->message = message;
    if (!errors->fileError) errors->fileError = errno;
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

}  // namespace

ErrorMessage writePng(const std::string& path, const std::vector<Rgb>& pixels, int width, int height) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return "cannot create " + path + ": " + std::strerror(errno);
    PngErrors errors;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return "out of memory writing " + path;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return "cannot write " + path + ": " + (errors.fileError ? std::strerror(errors.fileError) : errors.message);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(pixels.data() + static_cast<std::size_t>(y) * width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The last bytes reach the disk only when the file is closed: a full disk shows here.
    const bool flushed = std::fflush(file) == 0;
    const int flushError = errno;
    if (std::fclose(file) != 0 || !flushed) return "cannot write " + path + ": " + std::strerror(flushed ? errno : flushError);
    return {};
}

}  // namespace rozed
