// Sprites from one atlas, each turned by its own angle, drawn by the engine beside its peer
// (bench/peer/sdl_sprites: the same sprites through SDL_Renderer's GLES2 driver, batching on),
// in one run. For each sprite count it prints the engine's own CPU per sprite (director frames
// with the null backend: the scheduler, the visit, the command list) beside SDL's own CPU per
// sprite (its SDL_RenderCopyEx calls), and both programs' whole drawn frames on a headless EGL
// frame (main-thread CPU and wall time, through glFinish), with their ratios. Medians of the
// timed frames.
//
//   render_sprites [--frames N] [--peer PATH] [--engine-only] [COUNT...]   (default 1000 5000 20000)
#include "kite/Director.h"
#include "kite/GLES2Backend.h"
#include "kite/HeadlessGL.h"
#include "kite/Renderer.h"
#include "kite/Scene.h"
#include "kite/Sprite.h"
#include "kite/Texture2D.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kFrameWidth = 480;
constexpr int kFrameHeight = 800;
constexpr int kAtlasSize = 256;
constexpr int kCell = 16;
constexpr int kWarmUpFrames = 3;
// Frames with the null backend take well under a millisecond: many more of them, so that a
// moment of a busy machine moves the median less.
constexpr int kOwnFramesPerDrawnFrame = 20;

struct Settings {
    int frames = 100;
    std::string peer;
    std::vector<int> counts;
    // Only the engine's own frames, many of them: what a profiler is pointed at.
    bool engineOnly = false;
};

// Medians per frame, in nanoseconds.
struct FrameCost {
    long long ownCpu = 0;   // the engine's frame with nothing drawn, or SDL's submission
    long long drawnCpu = 0; // the drawn frame, main thread
    long long drawnWall = 0;
    unsigned drawCalls = 0;
};

long long nowNs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

long long median(std::vector<long long> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A 256x256 atlas of 16x16 cells, each its own colour.
kite::Texture2D* makeAtlas() {
    std::vector<uint8_t> pixels(kAtlasSize * kAtlasSize * 4);
    for (int y = 0; y < kAtlasSize; ++y)
        for (int x = 0; x < kAtlasSize; ++x) {
            uint8_t* p = &pixels[(y * kAtlasSize + x) * 4];
            p[0] = static_cast<uint8_t>(x / kCell * 16);
            p[1] = static_cast<uint8_t>(y / kCell * 16);
            p[2] = 160;
            p[3] = 255;
        }
    kite::Texture2D* atlas = kite::Texture2D::create();
    atlas->initWithData(pixels.data(), pixels.size(), kite::Texture2D::PixelFormat::RGBA8888, kAtlasSize,
                        kAtlasSize, kite::Size(kAtlasSize, kAtlasSize));
    return atlas;
}

// `count` 16x16 sprites, each a different cell, spread and turned over the frame.
kite::Scene* makeScene(int count) {
    kite::Scene* scene = kite::Scene::create();
    kite::Texture2D* atlas = makeAtlas();
    const int cells = kAtlasSize / kCell;
    for (int i = 0; i < count; ++i) {
        int cell = i % (cells * cells);
        kite::Rect rect(static_cast<float>(cell % cells * kCell), static_cast<float>(cell / cells * kCell),
                        kCell, kCell);
        kite::Sprite* sprite = kite::Sprite::createWithTexture(atlas, rect);
        sprite->setPosition(static_cast<float>((i * 37) % kFrameWidth),
                            static_cast<float>((i * 91) % kFrameHeight));
        sprite->setRotation(static_cast<float>(i % 360));
        scene->addChild(sprite);
    }
    return scene;
}

// Frames of `count` sprites; with `gl`, through the GLES2 backend, else the null backend.
bool runEngine(int count, int frames, bool drawn, FrameCost& cost) {
    std::string error;
    std::unique_ptr<kite::HeadlessGL> gl;
    if (drawn && !(gl = kite::HeadlessGL::create(kFrameWidth, kFrameHeight, &error))) {
        std::fprintf(stderr, "render_sprites: no headless GL: %s\n", error.c_str());
        return false;
    }
    kite::Director* director = kite::Director::getInstance();
    director->setFrameSize(kFrameWidth, kFrameHeight);
    director->setDesignResolutionSize(kFrameWidth, kFrameHeight, kite::ResolutionPolicy::FIXED_WIDTH);
    kite::Renderer* renderer = director->getRenderer();
    if (gl) {
        std::unique_ptr<kite::RenderBackend> backend = kite::createGLES2Backend(&error);
        if (!backend) {
            std::fprintf(stderr, "render_sprites: no GLES2 backend: %s\n", error.c_str());
            return false;
        }
        renderer->setBackend(std::move(backend));
    }
    director->runWithScene(makeScene(count));
    std::vector<long long> cpu, wall;
    // The first frames: the scene enters, the atlas is uploaded, buffers reach their size.
    for (int frame = 0; frame < kWarmUpFrames + frames; ++frame) {
        long long wallStart = nowNs(CLOCK_MONOTONIC), cpuStart = nowNs(CLOCK_THREAD_CPUTIME_ID);
        director->mainLoop();
        if (gl) {
            gl->endFrame();
            // A frame counts once it is drawn, not when it is handed over.
            gl->finish();
        }
        if (frame < kWarmUpFrames)
            continue;
        cpu.push_back(nowNs(CLOCK_THREAD_CPUTIME_ID) - cpuStart);
        wall.push_back(nowNs(CLOCK_MONOTONIC) - wallStart);
    }
    if (drawn) {
        cost.drawnCpu = median(cpu);
        cost.drawnWall = median(wall);
        cost.drawCalls = renderer->getBackend()->getDrawCalls();
    } else {
        cost.ownCpu = median(cpu);
    }
    kite::Director::destroyInstance();
    return true;
}

// Runs the peer program for every count; false when it fails or prints something else.
bool runPeer(const Settings& settings, std::vector<FrameCost>& costs) {
    std::string command = "'" + settings.peer + "' --frames " + std::to_string(settings.frames);
    for (int count : settings.counts)
        command += " " + std::to_string(count);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return false;
    costs.assign(settings.counts.size(), FrameCost());
    size_t lines = 0;
    char line[256];
    while (lines < costs.size() && std::fgets(line, sizeof line, pipe)) {
        int count = 0;
        FrameCost& cost = costs[lines];
        if (std::sscanf(line, "sprites=%d submit_ns=%lld frame_cpu_ns=%lld frame_wall_ns=%lld", &count,
                        &cost.ownCpu, &cost.drawnCpu, &cost.drawnWall) != 4 ||
            count != settings.counts[lines])
            break;
        ++lines;
    }
    return pclose(pipe) == 0 && lines == costs.size();
}

std::string besideThisProgram(const char* name) {
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return name;
    std::string path(self, static_cast<size_t>(length));
    return path.substr(0, path.rfind('/') + 1) + name;
}

bool parseSettings(int argc, char** argv, Settings& settings) {
    settings.peer = besideThisProgram("sdl_sprites");
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc)
            settings.frames = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--engine-only")
            settings.engineOnly = true;
        else if (arg == "--peer" && i + 1 < argc)
            settings.peer = argv[++i];
        else if (std::atoi(arg.c_str()) > 0)
            settings.counts.push_back(std::atoi(arg.c_str()));
        else
            return false;
    }
    if (settings.counts.empty())
        settings.counts = {1000, 5000, 20000};
    return true;
}

double perSprite(long long ns, int count) {
    return static_cast<double>(ns) / count;
}

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (!parseSettings(argc, argv, settings)) {
        std::fprintf(stderr, "usage: render_sprites [--frames N] [--peer PATH] [--engine-only] [COUNT...]\n");
        return 2;
    }
    if (settings.engineOnly) {
        for (int count : settings.counts) {
            FrameCost kite;
            if (!runEngine(count, settings.frames * kOwnFramesPerDrawnFrame, false, kite))
                return 1;
            std::printf("sprites=%d own_cpu_ns_per_sprite=%.1f\n", count, perSprite(kite.ownCpu, count));
        }
        return 0;
    }
    std::vector<FrameCost> peer;
    if (!runPeer(settings, peer)) {
        std::fprintf(stderr, "render_sprites: the peer %s failed\n", settings.peer.c_str());
        return 1;
    }
    std::printf("%8s | %23s | %35s | %35s\n", "", "own CPU ns/sprite", "drawn frame CPU ns/sprite (ms)",
                "drawn frame wall ms (fps)");
    std::printf("%8s | %7s %7s %7s | %11s %11s %11s | %11s %11s %11s\n", "sprites", "kite", "SDL", "SDL/kite",
                "kite", "SDL", "SDL/kite", "kite", "SDL", "SDL/kite");
    for (size_t i = 0; i < settings.counts.size(); ++i) {
        int count = settings.counts[i];
        FrameCost kite;
        if (!runEngine(count, settings.frames * kOwnFramesPerDrawnFrame, false, kite) ||
            !runEngine(count, settings.frames, true, kite))
            return 1;
        const FrameCost& sdl = peer[i];
        std::printf(
            "%8d | %7.1f %7.1f %7.2f | %5.0f (%4.1f) %5.0f (%4.1f) %11.2f | %5.2f (%3.0f) %5.2f (%3.0f) "
            "%11.2f   [kite: %u draws]\n",
            count, perSprite(kite.ownCpu, count), perSprite(sdl.ownCpu, count),
            static_cast<double>(sdl.ownCpu) / kite.ownCpu, perSprite(kite.drawnCpu, count),
            kite.drawnCpu * 1e-6, perSprite(sdl.drawnCpu, count), sdl.drawnCpu * 1e-6,
            static_cast<double>(sdl.drawnCpu) / kite.drawnCpu, kite.drawnWall * 1e-6, 1e9 / kite.drawnWall,
            sdl.drawnWall * 1e-6, 1e9 / sdl.drawnWall, static_cast<double>(sdl.drawnWall) / kite.drawnWall,
            kite.drawCalls);
    }
    return 0;
}
