// The rendered battle art keeps the promises the game relies on: every enemy bullet's white-hot
// core stands out against the average colour of every level background, enemy bullets carry a
// dark rim (so they also read over clouds and ice) while the player's bullets have none, and
// every background repeats seamlessly when two copies overlap by 2 units.
// The pictures are read from the build's rendered asset folder.
#include "kite/ImageDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Contrast ratio an enemy bullet's core needs against the average of any background.
constexpr double kMinCoreContrast = 3.0;
// Relative luminance below which a pixel counts as part of a dark rim.
constexpr double kRimLuminance = 0.05;
// Share of a bullet's opaque pixels that must (enemy) or must not (player) be rim.
constexpr double kEnemyRimShare = 0.08;
constexpr double kPlayerRimShare = 0.02;
// The scroller overlaps two copies of a background by this many rows.
constexpr int kOverlapRows = 2;
// Mean per-channel difference allowed across the seam (JPEG noise).
constexpr double kSeamTolerance = 6.0;
constexpr uint8_t kOpaque = 200;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

double linear(double channel) {
    double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const Rgb& c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

struct Picture {
    std::string name; // Asset name, as the game asks for it.
    kite::DecodedImage image;

    const uint8_t* at(int x, int y) const {
        return &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
    }
};

#ifdef SKYRAID_BUILT_ASSETS_DIR
const fs::path kBuilt = SKYRAID_BUILT_ASSETS_DIR;
#endif

Picture load(const fs::path& file, const std::string& name) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    kite::FileResult<kite::DecodedImage> decoded =
        kite::ImageDecoder::decode(bytes.data(), bytes.size(), name);
    EXPECT_TRUE(decoded.ok()) << decoded.error;
    return Picture{name, decoded.value};
}

// Every picture in `folder` of the rendered assets whose file name starts with one of `prefixes`.
std::vector<Picture> loadFolder(const fs::path& root, const std::string& folder,
                                const std::vector<std::string>& prefixes) {
    std::vector<Picture> pictures;
    if (!fs::is_directory(root / folder))
        return pictures;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(root / folder))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string stem = file.filename().string();
        std::string ext = file.extension().string();
        if (ext != ".png" && ext != ".jpg")
            continue;
        bool wanted = std::any_of(prefixes.begin(), prefixes.end(),
                                  [&](const std::string& p) { return stem.rfind(p, 0) == 0; });
        if (wanted)
            pictures.push_back(load(file, folder + "/" + stem));
    }
    return pictures;
}

Rgb average(const Picture& p) {
    Rgb sum;
    for (int y = 0; y < p.image.height; ++y)
        for (int x = 0; x < p.image.width; ++x) {
            const uint8_t* px = p.at(x, y);
            sum.r += px[0];
            sum.g += px[1];
            sum.b += px[2];
        }
    double n = static_cast<double>(p.image.width) * p.image.height;
    return Rgb{sum.r / n, sum.g / n, sum.b / n};
}

// The core: opaque pixels inside the central disc of radius a fifth of the smaller side.
struct Core {
    Rgb colour;
    int pixels = 0;
};

Core core(const Picture& p) {
    double cx = (p.image.width - 1) / 2.0;
    double cy = (p.image.height - 1) / 2.0;
    double r = std::max(1.0, std::min(p.image.width, p.image.height) * 0.2);
    Core c;
    for (int y = 0; y < p.image.height; ++y)
        for (int x = 0; x < p.image.width; ++x) {
            const uint8_t* px = p.at(x, y);
            if (px[3] < kOpaque || (x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r)
                continue;
            c.colour.r += px[0];
            c.colour.g += px[1];
            c.colour.b += px[2];
            ++c.pixels;
        }
    if (c.pixels > 0)
        c.colour = Rgb{c.colour.r / c.pixels, c.colour.g / c.pixels, c.colour.b / c.pixels};
    return c;
}

double rimShare(const Picture& p) {
    int opaque = 0;
    int dark = 0;
    for (int y = 0; y < p.image.height; ++y)
        for (int x = 0; x < p.image.width; ++x) {
            const uint8_t* px = p.at(x, y);
            if (px[3] < kOpaque)
                continue;
            ++opaque;
            if (luminance(Rgb{double(px[0]), double(px[1]), double(px[2])}) < kRimLuminance)
                ++dark;
        }
    return opaque == 0 ? 0.0 : static_cast<double>(dark) / opaque;
}

class RenderedArtTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef SKYRAID_BUILT_ASSETS_DIR
        m_root = kBuilt;
        ASSERT_TRUE(fs::is_directory(m_root)) << "no rendered assets in " << m_root;
#else
        GTEST_SKIP() << "the build names no rendered asset folder (SKYRAID_BUILT_ASSETS_DIR)";
#endif
    }

    // Level backgrounds and the opaque speed lines of the reward flight, which replace them.
    std::vector<Picture> grounds() const {
        std::vector<Picture> all = loadFolder(m_root, "background", {""});
        for (Picture& p : loadFolder(m_root, "effect", {"speedEffect"}))
            all.push_back(std::move(p));
        return all;
    }
    std::vector<Picture> enemyBullets() const {
        return loadFolder(m_root, "bullet", {"enemy_", "boss_"});
    }
    std::vector<Picture> playerBullets() const {
        return loadFolder(m_root, "bullet", {"hero", "wing_", "bomber_"});
    }

    fs::path m_root;
};

TEST_F(RenderedArtTest, EnemyBulletCoresStandOutOnEveryBackground) {
    std::vector<Picture> backgrounds = grounds();
    std::vector<Picture> bullets = enemyBullets();
    ASSERT_GE(backgrounds.size(), 6u) << "the six level backgrounds are rendered";
    ASSERT_FALSE(bullets.empty()) << "enemy bullets (bullet/enemy_*, bullet/boss_*) are rendered";

    std::map<std::string, double> ground;
    for (const Picture& bg : backgrounds)
        ground[bg.name] = luminance(average(bg));
    for (const Picture& bullet : bullets) {
        Core c = core(bullet);
        ASSERT_GE(c.pixels, 4) << bullet.name << ": no opaque core at the centre";
        double l = luminance(c.colour);
        for (const auto& [name, groundLuminance] : ground)
            EXPECT_GE(contrast(l, groundLuminance), kMinCoreContrast)
                << bullet.name << " (core luminance " << l << ") on " << name << " (average luminance "
                << groundLuminance << ")";
    }
}

TEST_F(RenderedArtTest, EnemyBulletsHaveADarkRimAndPlayerBulletsNone) {
    std::vector<Picture> enemy = enemyBullets();
    std::vector<Picture> player = playerBullets();
    ASSERT_FALSE(enemy.empty());
    ASSERT_FALSE(player.empty());
    for (const Picture& p : enemy)
        EXPECT_GE(rimShare(p), kEnemyRimShare) << p.name << ": an enemy bullet needs its dark rim";
    for (const Picture& p : player)
        EXPECT_LE(rimShare(p), kPlayerRimShare)
            << p.name << ": a dark rim would make it look like an enemy bullet";
}

TEST_F(RenderedArtTest, BackgroundsRepeatAcrossTheOverlap) {
    std::vector<Picture> backgrounds = grounds();
    ASSERT_FALSE(backgrounds.empty());
    for (const Picture& bg : backgrounds) {
        const kite::DecodedImage& im = bg.image;
        ASSERT_EQ(im.width, 480) << bg.name;
        ASSERT_EQ(im.height, 1280) << bg.name;
        // The top rows of the lower copy lie under the bottom rows of the upper copy.
        double diff = 0;
        for (int row = 0; row < kOverlapRows; ++row)
            for (int x = 0; x < im.width; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    diff += std::abs(bg.at(x, row)[ch] - bg.at(x, im.height - kOverlapRows + row)[ch]);
        diff /= kOverlapRows * im.width * 3.0;
        EXPECT_LE(diff, kSeamTolerance) << bg.name << ": visible seam where two copies overlap";
    }
}

} // namespace
