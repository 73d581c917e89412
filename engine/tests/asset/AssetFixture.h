// The fixture of the asset tests: a harness whose data dir is the assets root, empty
// asset caches, and helpers that write fixture files (text, PNG, JPEG) into it.
#pragma once

#include "kite/AnimationCache.h"
#include "kite/FileUtils.h"
#include "kite/ParticleSystem.h"
#include "kite/Renderer.h"
#include "kite/SpriteFrameCache.h"
#include "kite/TextureCache.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kite::testing {

class AssetFixture : public ::testing::Test {
protected:
    AssetFixture() : m_harness(), m_logs(true) {
        FileUtils::getInstance()->setAssetsRoot(m_harness.dataDir());
        resetCaches();
        ParticleSystem::resetSeedCounter();
    }
    ~AssetFixture() override { resetCaches(); }

    static void resetCaches() {
        AnimationCache::destroyInstance();
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
    }

    std::string path(const std::string& name) const { return m_harness.dataDir() + name; }

    void writeFile(const std::string& name, const std::string& content) const {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        std::ofstream(path(name), std::ios::binary) << content;
        // Lookups made before the file was there (or had this content) are forgotten.
        FileUtils::getInstance()->purgeCachedFullPaths();
    }

    // Pixel (x, y) from the top-left is (x * 10, y * 10, 100, 255).
    static std::vector<uint8_t> gradient(int width, int height) {
        std::vector<uint8_t> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.insert(pixels.end(), {uint8_t(x * 10), uint8_t(y * 10), 100, 255});
        return pixels;
    }

    void writePng(const std::string& name, int width, int height) const {
        std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
        std::vector<uint8_t> pixels = gradient(width, height);
        ASSERT_TRUE(stbi_write_png(path(name).c_str(), width, height, 4, pixels.data(), width * 4));
        FileUtils::getInstance()->purgeCachedFullPaths();
    }

    void writeJpeg(const std::string& name, int width, int height) const {
        std::vector<uint8_t> pixels = gradient(width, height);
        ASSERT_TRUE(stbi_write_jpg(path(name).c_str(), width, height, 4, pixels.data(), 95));
        FileUtils::getInstance()->purgeCachedFullPaths();
    }

    static std::vector<uint8_t> pngBytes(int width, int height) {
        std::vector<uint8_t> pixels = gradient(width, height);
        std::vector<uint8_t> out;
        auto append = [](void* context, void* data, int size) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(context);
            bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        };
        stbi_write_png_to_func(append, &out, width, height, 4, pixels.data(), width * 4);
        return out;
    }

    // An XML property list around `body` (the root dictionary's content).
    static std::string plist(const std::string& body) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
               "</dict></plist>\n";
    }

    Harness m_harness;
    LogCapture m_logs;
};

// Records the quads a renderer draws, with the texture and blend of each.
class QuadRecorder : public RenderBackend {
public:
    struct Draw {
        Texture2D* texture;
        BlendFunc blend;
        std::vector<Quad> quads;
    };

    void beginFrame(int, int, const Size&, const Vec2&) override { draws.clear(); }
    void drawQuads(Texture2D* texture, const BlendFunc& blend, const Quad* quads, size_t count) override {
        draws.push_back({texture, blend, std::vector<Quad>(quads, quads + count)});
    }
    void endFrame() override {}
    bool drawsPixels() const override { return false; }
    unsigned getDrawCalls() const override { return static_cast<unsigned>(draws.size()); }
    FrameCapture readFrame() override { return {}; }

    std::vector<Draw> draws;
};

} // namespace kite::testing
