// SPDX-License-Identifier: MIT
#include "sdlPresenter.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "childAnswer.h"
#include "machine/font.h"

namespace rozed {

namespace {

// GL renderers that draw on the CPU: on them SDL's own software renderer
// costs less time, and far less memory than a GL context and its threads.
constexpr std::array<std::string_view, 6> softwareRasterizers = {"llvmpipe", "softpipe",    "Software Rasterizer",
                                                                 "swrast",   "SwiftShader", "GDI Generic"};
constexpr unsigned glRendererName = 0x1F01;  // GL_RENDERER
using GlGetString = const unsigned char* (*)(unsigned);
// A driver that has not answered by then is taken for none: the start waits no longer.
constexpr std::chrono::milliseconds gpuProbeLimit{2000};

bool isSoftwareRasterizer(std::string_view name) {
    return std::any_of(softwareRasterizers.begin(), softwareRasterizers.end(),
                       [&](std::string_view soft) { return name.find(soft) != std::string_view::npos; });
}

// The child's side of glHasRealGpu: 0 for a real GPU, 1 for a software GL or none.
int probeGl() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    const auto getString = context ? reinterpret_cast<GlGetString>(SDL_GL_GetProcAddress("glGetString")) : nullptr;
    const auto* name = getString ? reinterpret_cast<const char*>(getString(glRendererName)) : nullptr;
    return name && !isSoftwareRasterizer(name) ? 0 : 1;
}

std::uint32_t packed(Rgb c) { return 0xFF000000u | c.r << 16 | c.g << 8 | c.b; }

}  // namespace

bool glHasRealGpu() {
    const char* software = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (software && *software && std::string_view(software) != "0") return false;
    // A GPU driver shows itself as a device node; without one (a VM, a
    // remote desktop) there is nothing to ask, and the start costs nothing.
    std::error_code ec;
    if (!std::filesystem::exists("/dev/dri", ec) && !std::filesystem::exists("/dev/nvidiactl", ec)) return false;
    const ChildAnswer answer = askInChild(probeGl, gpuProbeLimit);
    if (answer.how == ChildAnswer::How::late)
        std::fprintf(stderr, "rozed: the graphics driver gave no answer within %lld s; drawing without the GPU\n",
                     static_cast<long long>(gpuProbeLimit.count() / 1000));
    return answer.how == ChildAnswer::How::exited && answer.status == 0;
}

SdlPresenter::~SdlPresenter() { close(); }

void SdlPresenter::close() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    texture_ = nullptr;
    renderer_ = nullptr;
}

ErrorMessage SdlPresenter::open(SDL_Window* window, bool gpu) {
    window_ = window;
    // A renderer asked for by name is taken as asked; otherwise a GPU's when
    // there is one, else the scaler writes straight into the window. SDL's
    // software renderer draws on the CPU into the window's surface, as the
    // scaler does, and would show that surface through a GL texture: asked
    // for, it means the window's surface drawn without GL.
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if ((named && SDL_strcasecmp(named, "software") != 0) || (!named && gpu)) {
        renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, 0);
        if (renderer_) return {};
    }
    // By default SDL makes a window's surface a GL texture, which without a
    // GPU driver means a software GL with its own framebuffer and threads.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(window)) return {};
    return SDL_GetError();
}

bool SdlPresenter::fitTexture(int width, int height) {
    if (texture_ && textureWidth_ == width && textureHeight_ == height) return true;
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    textureWidth_ = texture_ ? width : 0;
    textureHeight_ = texture_ ? height : 0;
    if (texture_) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    return texture_ != nullptr;
}

namespace {
SDL_Rect pictureIn(int w, int h) {
    const PictureArea a = pictureArea(w, h);
    return {a.x, a.y, a.w, a.h};
}
}  // namespace

void SdlPresenter::showWithRenderer(const Screen& screen) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const SDL_Rect dest = pictureIn(w, h);
    const int sourceWidth = screen.renderWidth();
    // The whole-pixel step is ours, into a texture just large enough; the
    // GPU makes the smooth last step to the window.
    const int kx = wholeFactor(sourceWidth, dest.w), ky = wholeFactor(screenHeight, dest.h);
    const Rgb border = screen.borderColour();
    SDL_SetRenderDrawColor(renderer_, border.r, border.g, border.b, 255);
    SDL_RenderClear(renderer_);
    void* out = nullptr;
    int pitch = 0;
    if (fitTexture(sourceWidth * kx, screenHeight * ky) && SDL_LockTexture(texture_, nullptr, &out, &pitch) == 0) {
        row_.resize(static_cast<std::size_t>(sourceWidth * kx));
        for (int y = 0; y < screenHeight; ++y) {
            const Rgb* in = pixels_.data() + static_cast<std::size_t>(y) * sourceWidth;
            for (int x = 0; x < sourceWidth; ++x) std::fill_n(row_.data() + x * kx, kx, packed(in[x]));
            for (int i = 0; i < ky; ++i)
                std::memcpy(static_cast<std::uint8_t*>(out) + static_cast<std::size_t>(y * ky + i) * pitch, row_.data(),
                            row_.size() * sizeof(std::uint32_t));
        }
        SDL_UnlockTexture(texture_);
        SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    }
    SDL_RenderPresent(renderer_);
}

bool SdlPresenter::changedRows(const Screen& screen, int& first, int& last) const {
    if (windowChanged_ || !shown_.valid || screen.mode != ScreenMode::graphics || shown_.mode != screen.mode ||
        screen.palette != shown_.palette || screen.background != shown_.background)
        return false;
    first = screenHeight;
    last = -1;
    for (int y = 0; y < screenHeight; ++y) {
        const auto* now = screen.pixels.data() + y * screenWidth;
        if (std::memcmp(now, shown_.pixels.data() + y * screenWidth, screenWidth) == 0) continue;
        first = std::min(first, y);
        last = y;
    }
    return true;
}

void SdlPresenter::showInSurface(const Screen& screen) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    const SDL_Rect dest = pictureIn(surface->w, surface->h);
    // A few changed rows of an unchanged window: only they are scaled and
    // sent. A surface made anew (the window was resized) holds nothing yet.
    const bool sameSurface = surface == surface_ && surface->w == surfaceWidth_ && surface->h == surfaceHeight_;
    surface_ = surface;
    surfaceWidth_ = surface->w;
    surfaceHeight_ = surface->h;
    int first = 0, last = screenHeight - 1;
    const bool partial = sameSurface && changedRows(screen, first, last);
    if (partial && last < first) return;
    if (!partial) {
        const Rgb border = screen.borderColour();
        const Uint32 borderPixel = SDL_MapRGB(surface->format, border.r, border.g, border.b);
        // The bands around the picture, then the picture itself.
        const std::array<SDL_Rect, 4> bands = {{{0, 0, surface->w, dest.y},
                                                {0, dest.y + dest.h, surface->w, surface->h - dest.y - dest.h},
                                                {0, dest.y, dest.x, dest.h},
                                                {dest.x + dest.w, dest.y, surface->w - dest.x - dest.w, dest.h}}};
        for (const SDL_Rect& band : bands)
            if (band.w > 0 && band.h > 0) SDL_FillRect(surface, &band, borderPixel);
    }
    ScreenScaler::Rows rows{0, dest.h};
    const Uint32 format = surface->format->format;
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        auto* base = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(dest.y) * surface->pitch +
                     static_cast<std::size_t>(dest.x) * 4;
        rows = scaler_.scale(pixels_, screen.renderWidth(), screenHeight, reinterpret_cast<std::uint32_t*>(base),
                             surface->pitch / 4, dest.w, dest.h, first, last);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    } else {
        // A window of another pixel layout: scale, then let SDL convert.
        staging_.resize(static_cast<std::size_t>(dest.w) * dest.h);
        scaler_.scale(pixels_, screen.renderWidth(), screenHeight, staging_.data(), dest.w, dest.w, dest.h);
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(staging_.data(), dest.w, dest.h, 32, dest.w * 4,
                                                                  SDL_PIXELFORMAT_ARGB8888);
        if (picture) {
            SDL_Rect at = dest;
            SDL_BlitSurface(picture, nullptr, surface, &at);
            SDL_FreeSurface(picture);
        }
    }
    if (partial) {
        const SDL_Rect band{dest.x, dest.y + rows.begin, dest.w, rows.end - rows.begin};
        SDL_UpdateWindowSurfaceRects(window_, &band, 1);
    } else {
        SDL_UpdateWindowSurface(window_);
    }
}

void SdlPresenter::setBanner(const std::string& line) {
    if (line == banner_) return;
    banner_ = line;
    windowChanged_ = true;
}

// White letters of the game's font on a black band across the top rows,
// centred; a text-mode screen is twice as wide, so its letters are too.
void SdlPresenter::drawBanner(int width) {
    if (banner_.empty()) return;
    constexpr int bandRows = 10, glyphSize = 8;
    const int scale = width / screenWidth;
    std::fill_n(pixels_.begin(), static_cast<std::size_t>(width) * bandRows, Rgb{0, 0, 0});
    const int letters = std::min<int>(static_cast<int>(banner_.size()), screenWidth / glyphSize);
    const int left = (width - letters * glyphSize * scale) / 2;
    const Rgb white = paletteRgb(1, 3);
    for (int i = 0; i < letters; ++i) {
        const auto& rows = glyph(static_cast<unsigned char>(banner_[static_cast<std::size_t>(i)]));
        for (int y = 0; y < glyphSize; ++y)
            for (int x = 0; x < glyphSize * scale; ++x)
                if (rows[static_cast<std::size_t>(y)] & (0x80 >> (x / scale)))
                    pixels_[static_cast<std::size_t>((1 + y) * width + left + i * glyphSize * scale + x)] = white;
    }
}

void SdlPresenter::show(const Screen& screen) {
    screen.render(pixels_);
    drawBanner(screen.renderWidth());
    if (renderer_) showWithRenderer(screen);
    else showInSurface(screen);
    remember(screen);
    windowChanged_ = false;
}

void SdlPresenter::remember(const Screen& screen) {
    shown_.mode = screen.mode;
    shown_.palette = screen.palette;
    shown_.background = screen.background;
    shown_.border = screen.border;
    shown_.pixels = screen.pixels;
    if (screen.mode == ScreenMode::text) shown_.cells = screen.cells;
    shown_.valid = true;
}

bool SdlPresenter::showing(const Screen& screen) const {
    if (windowChanged_ || !shown_.valid || screen.mode != shown_.mode) return false;
    if (screen.mode == ScreenMode::text) {
        // Text mode shows the cells, their colours and the border.
        return screen.border == shown_.border &&
               std::equal(screen.cells.begin(), screen.cells.end(), shown_.cells.begin(),
                          [](const TextCell& a, const TextCell& b) {
                              return a.ch == b.ch && a.foreground == b.foreground && a.background == b.background;
                          });
    }
    return screen.palette == shown_.palette && screen.background == shown_.background && screen.pixels == shown_.pixels;
}

bool SdlPresenter::showIfChanged(const Screen& screen) {
    if (showing(screen)) return false;
    show(screen);
    return true;
}

}  // namespace rozed
