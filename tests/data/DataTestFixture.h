// The fixture of the game-data tests: a temporary data dir (a fresh key-value store), the
// packaged assets or a temporary copy with some files replaced, a quiet log capture, and a
// fixed clock. Every test starts from a first start.
#pragma once

#include "data/DataManager.h"
#include "data/GlobalSizes.h"

#include "kite/Clock.h"
#include "kite/FileUtils.h"
#include "kite/UserDefault.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        kite::UserDefault::destroyInstance();
        DataManager::purge();
        kite::FileUtils::getInstance()->setWritablePath(m_dataDir.path());
        kite::FileUtils::getInstance()->setAssetsRoot(SKYRAID_ASSETS_DIR);
        resetGlobalSizes();
        kite::Clock::getInstance().setFixedTime(localTime(2023, 6, 15));
    }

    void TearDown() override {
        DataManager::purge();
        kite::UserDefault::destroyInstance();
        kite::Clock::getInstance().clearFixedTime();
        kite::FileUtils::getInstance()->setAssetsRoot(SKYRAID_ASSETS_DIR);
    }

    static kite::LocalTime localTime(int year, int month, int day, int hour = 12) {
        kite::LocalTime t;
        t.year = year;
        t.month = month;
        t.day = day;
        t.hour = hour;
        return t;
    }

    // The launch sequence of the game; every step must succeed.
    DataManager* launch() {
        DataManager* data = DataManager::getInstance();
        EXPECT_TRUE(data->loadInitPara());
        EXPECT_TRUE(data->loadConfigFiles());
        EXPECT_TRUE(data->getConfigErrors().empty()) << data->getConfigErrors().front();
        data->loadUserFile();
        data->setTollgateLateset();
        return data;
    }

    // Ends the process and starts it again on the same save (what survived a flush).
    DataManager* relaunch() {
        DataManager::purge();
        kite::UserDefault::destroyInstance();
        return launch();
    }

    // Makes a copy of the packaged config with some files replaced (file name -> content) and
    // makes it the assets root.
    void useAssetsWith(const std::map<std::string, std::string>& replaced) {
        namespace fs = std::filesystem;
        fs::path root = fs::path(m_assetsDir.path());
        fs::create_directories(root / "config");
        for (const auto& entry : fs::directory_iterator(fs::path(SKYRAID_ASSETS_DIR) / "config"))
            fs::copy_file(entry.path(), root / "config" / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
        for (const auto& file : replaced)
            writeFile(root / "config" / file.first, file.second);
        kite::FileUtils::getInstance()->setAssetsRoot(root.string());
    }

    // Makes an assets root holding only the given config files.
    void useOnlyAssets(const std::map<std::string, std::string>& files) {
        namespace fs = std::filesystem;
        fs::path root = fs::path(m_assetsDir.path());
        fs::create_directories(root / "config");
        for (const auto& file : files)
            writeFile(root / "config" / file.first, file.second);
        kite::FileUtils::getInstance()->setAssetsRoot(root.string());
    }

public:
    // The packaged content of a config file.
    static std::string packagedConfig(const std::string& fileName) {
        std::ifstream in(std::string(SKYRAID_ASSETS_DIR) + "/config/" + fileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static void writeFile(const std::filesystem::path& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }

    static kite::UserDefault* store() { return kite::UserDefault::getInstance(); }

protected:
    kite::testing::TempDir m_dataDir;
    kite::testing::TempDir m_assetsDir;
    kite::testing::LogCapture m_log{true};
};

// Replaces the first occurrence of `from` in `text`; the test fails when there is none.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "no \"" << from << "\" in the packaged file";
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}
