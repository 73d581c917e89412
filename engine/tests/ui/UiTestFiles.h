// Files for the UI tests: the harness's temporary folder doubles as the assets root,
// and tests write the pictures and scene files they load into it. The caches the UI
// fills are emptied when the fixture goes.
#pragma once

#include "kite/ArmatureDataManager.h"
#include "kite/FileUtils.h"
#include "kite/Image.h"
#include "kite/SceneReader.h"
#include "kite/SpriteFrameCache.h"
#include "kite/TextureCache.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kite::testing {

class UiFiles {
public:
    explicit UiFiles(const std::string& root) : m_root(root) {
        FileUtils::getInstance()->setAssetsRoot(root);
    }
    ~UiFiles() {
        SceneReader::purgeCache();
        ArmatureDataManager::destroyInstance();
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
    }
    UiFiles(const UiFiles&) = delete;
    UiFiles& operator=(const UiFiles&) = delete;

    void write(const std::string& name, const std::string& text) const {
        std::filesystem::path path(m_root + name);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        // Lookups made before the file was there (or had this content) are forgotten.
        FileUtils::getInstance()->purgeCachedFullPaths();
    }

    // An opaque white PNG of `width` x `height` pixels.
    void picture(const std::string& name, int width, int height) const {
        std::filesystem::path path(m_root + name);
        std::filesystem::create_directories(path.parent_path());
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
        std::string error;
        ASSERT_TRUE(writePNG(path.string(), width, height, pixels.data(), &error)) << error;
        FileUtils::getInstance()->purgeCachedFullPaths();
    }

    // A bitmap font of line height 16 whose digits, capitals and space are each 8 wide,
    // with its page picture beside it.
    void bitmapFont(const std::string& name) const {
        std::string folder = name.substr(0, name.rfind('/') + 1);
        picture(folder + "font.png", 64, 64);
        std::string text = "info face=\"test\" size=16\n"
                           "common lineHeight=16 base=13 scaleW=64 scaleH=64 pages=1\n"
                           "page id=0 file=\"font.png\"\n";
        auto glyph = [&](int code) {
            text += "char id=" + std::to_string(code) +
                    " x=0 y=0 width=8 height=16 xoffset=0 yoffset=0 xadvance=8 page=0\n";
        };
        glyph(32);
        for (int code = '0'; code <= '9'; ++code)
            glyph(code);
        for (int code = 'A'; code <= 'Z'; ++code)
            glyph(code);
        write(name, text);
    }

    const std::string& root() const { return m_root; }

private:
    std::string m_root;
};

} // namespace kite::testing
