// Sprites from one atlas through the GLES2 backend on a headless EGL frame: frames per
// second and draw calls per frame, batched and with one draw call per sprite, beside
// the engine's own share (the same frames with the null backend).
#include "kite/Director.h"
#include "kite/GLES2Backend.h"
#include "kite/HeadlessGL.h"
#include "kite/Renderer.h"
#include "kite/Scene.h"
#include "kite/Sprite.h"
#include "kite/Texture2D.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFrameWidth = 480;
constexpr int kFrameHeight = 800;
constexpr int kAtlasSize = 256;
constexpr int kCell = 16;

enum Mode { ONE_DRAW_PER_SPRITE, BATCHED, NULL_BACKEND };

const char* const kModeLabels[] = {"one draw per sprite", "batched", "null backend (engine only)"};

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

void renderSprites(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Mode mode = static_cast<Mode>(state.range(1));
    std::string error;
    std::unique_ptr<kite::HeadlessGL> gl;
    if (mode != NULL_BACKEND) {
        gl = kite::HeadlessGL::create(kFrameWidth, kFrameHeight, &error);
        if (!gl) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    kite::Director* director = kite::Director::getInstance();
    director->setFrameSize(kFrameWidth, kFrameHeight);
    director->setDesignResolutionSize(kFrameWidth, kFrameHeight, kite::ResolutionPolicy::FIXED_WIDTH);
    kite::Renderer* renderer = director->getRenderer();
    if (gl) {
        std::unique_ptr<kite::RenderBackend> backend = kite::createGLES2Backend(&error);
        if (!backend) {
            state.SkipWithError(error.c_str());
            return;
        }
        renderer->setBackend(std::move(backend));
    }
    renderer->setBatchingEnabled(mode != ONE_DRAW_PER_SPRITE);
    director->runWithScene(makeScene(count));
    // Warm up: the scene enters, the atlas is uploaded, buffers reach their size.
    for (int i = 0; i < 3; ++i)
        director->mainLoop();
    if (gl)
        gl->finish();

    for (auto _ : state) {
        director->mainLoop();
        // Frames count once they are drawn, not when they are handed over.
        if (gl)
            gl->finish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = renderer->getBackend()->getDrawCalls();
    state.SetLabel(kModeLabels[mode]);
    kite::Director::destroyInstance();
}

BENCHMARK(renderSprites)
    ->ArgNames({"sprites", "mode"})
    ->ArgsProduct({{1000, 5000, 20000}, {BATCHED, ONE_DRAW_PER_SPRITE, NULL_BACKEND}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
