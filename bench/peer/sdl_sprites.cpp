// The peer of render_sprites: the same sprites drawn with SDL_Renderer (its GLES2 driver,
// batching on) into a hidden offscreen window of the same size, with no part of the game or
// its engine. For each sprite count on the command line it prints one line of medians over
// the timed frames:
//
//   sprites=N submit_ns=S frame_cpu_ns=C frame_wall_ns=W
//
// `submit_ns`: the main thread's CPU time from the frame's clear through the last
// SDL_RenderCopyEx, SDL's own work per frame (it queues and builds the vertices; nothing
// reaches the driver yet). `frame_cpu_ns` and `frame_wall_ns`: the whole frame through
// SDL_RenderPresent and glFinish, so a frame counts once it is drawn.
//
//   sdl_sprites [--frames N] COUNT...
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <vector>

namespace {

// The frame and the atlas are the ones render_sprites draws: 480x800, a 256x256 atlas of 16x16
// cells, each its own colour, sprite i showing cell i % 256, centred at ((i * 37) % 480,
// (i * 91) % 800) counted from the bottom-left, turned i % 360 degrees clockwise.
constexpr int kFrameWidth = 480;
constexpr int kFrameHeight = 800;
constexpr int kAtlasSize = 256;
constexpr int kCell = 16;

long long nowNs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

SDL_Texture* makeAtlas(SDL_Renderer* renderer) {
    std::vector<Uint8> pixels(kAtlasSize * kAtlasSize * 4);
    for (int y = 0; y < kAtlasSize; ++y)
        for (int x = 0; x < kAtlasSize; ++x) {
            Uint8* p = &pixels[(y * kAtlasSize + x) * 4];
            p[0] = static_cast<Uint8>(x / kCell * 16);
            p[1] = static_cast<Uint8>(y / kCell * 16);
            p[2] = 160;
            p[3] = 255;
        }
    SDL_Texture* atlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                           kAtlasSize, kAtlasSize);
    if (!atlas)
        return nullptr;
    SDL_UpdateTexture(atlas, nullptr, pixels.data(), kAtlasSize * 4);
    // The engine's sprites blend with premultiplied alpha (one, one minus source alpha); the atlas
    // is opaque, so SDL's plain alpha blend draws the same pixels.
    SDL_SetTextureBlendMode(atlas, SDL_BLENDMODE_BLEND);
    return atlas;
}

struct Sprite {
    SDL_Rect source;
    SDL_FRect destination;
    double angle;
};

std::vector<Sprite> makeSprites(int count) {
    const int cells = kAtlasSize / kCell;
    std::vector<Sprite> sprites(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        int cell = i % (cells * cells);
        float x = static_cast<float>((i * 37) % kFrameWidth);
        float y = static_cast<float>(kFrameHeight - (i * 91) % kFrameHeight);
        sprites[static_cast<size_t>(i)] = {{cell % cells * kCell, cell / cells * kCell, kCell, kCell},
                                           {x - kCell / 2.0f, y - kCell / 2.0f, kCell, kCell},
                                           static_cast<double>(i % 360)};
    }
    return sprites;
}

long long median(std::vector<long long> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool measure(SDL_Renderer* renderer, SDL_Texture* atlas, void (*glFinish)(), int count, int frames) {
    std::vector<Sprite> sprites = makeSprites(count);
    std::vector<long long> submit, cpu, wall;
    const int warmUp = 3;
    for (int frame = 0; frame < warmUp + frames; ++frame) {
        long long wallStart = nowNs(CLOCK_MONOTONIC), cpuStart = nowNs(CLOCK_THREAD_CPUTIME_ID);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Sprite& sprite : sprites)
            if (SDL_RenderCopyExF(renderer, atlas, &sprite.source, &sprite.destination, sprite.angle, nullptr,
                                  SDL_FLIP_NONE) != 0) {
                std::fprintf(stderr, "sdl_sprites: SDL_RenderCopyExF: %s\n", SDL_GetError());
                return false;
            }
        long long submitted = nowNs(CLOCK_THREAD_CPUTIME_ID);
        SDL_RenderPresent(renderer);
        glFinish();
        if (frame < warmUp)
            continue;
        submit.push_back(submitted - cpuStart);
        cpu.push_back(nowNs(CLOCK_THREAD_CPUTIME_ID) - cpuStart);
        wall.push_back(nowNs(CLOCK_MONOTONIC) - wallStart);
    }
    std::printf("sprites=%d submit_ns=%lld frame_cpu_ns=%lld frame_wall_ns=%lld\n", count, median(submit),
                median(cpu), median(wall));
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int frames = 100;
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--frames" && i + 1 < argc)
            frames = std::max(1, std::atoi(argv[++i]));
        else if (std::atoi(argv[i]) > 0)
            counts.push_back(std::atoi(argv[i]));
        else {
            std::fprintf(stderr, "usage: sdl_sprites [--frames N] COUNT...\n");
            return 2;
        }
    }
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    // No display server: SDL's offscreen video driver makes its GL context through EGL.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "sdl_sprites: SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("sdl_sprites", 0, 0, kFrameWidth, kFrameHeight,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::string_view(info.name) != "opengles2") {
        std::fprintf(stderr, "sdl_sprites: no opengles2 renderer: %s\n", SDL_GetError());
        return 1;
    }
    auto glFinish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    SDL_Texture* atlas = makeAtlas(renderer);
    if (!atlas || !glFinish) {
        std::fprintf(stderr, "sdl_sprites: no atlas: %s\n", SDL_GetError());
        return 1;
    }
    bool ok = true;
    for (int count : counts)
        ok = ok && measure(renderer, atlas, glFinish, count, frames);
    SDL_DestroyTexture(atlas);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return ok ? 0 : 1;
}
