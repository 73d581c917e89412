// The folders of the host's output files: what is missing is made, a path that cannot be a folder is
// refused with the flag, the file and the folder named.
#include "OutputFolders.h"

#include "HostOptions.h"

#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class OutputFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_root.path() + "made");
        std::ofstream(m_root.path() + "plain") << "a file, not a folder";
    }
    std::string at(const std::string& name) const { return m_root.path() + name; }

    kite::testing::TempDir m_root;
};

TEST_F(OutputFoldersTest, MakesWhatIsMissing) {
    struct Case {
        const char* path;   // Below the test's folder; "" keeps the name bare.
        const char* folder; // What must be a folder afterwards.
    };
    const Case cases[] = {
        {"one/two/three/shot.png", "one/two/three"},
        {"made/report.json", "made"},
        {"made/", "made"},
        {"made/../made/again/r.json", "made/again"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(makeParentFolders("--report", at(c.path), error)) << c.path << ": " << error;
        EXPECT_TRUE(fs::is_directory(at(c.folder))) << c.path;
        EXPECT_FALSE(fs::exists(at(c.path)) && !fs::is_directory(at(c.path)))
            << c.path << ": no file is made";
    }
    std::string error;
    EXPECT_TRUE(makeParentFolders("--report", "bare.json", error)) << error;
}

TEST_F(OutputFoldersTest, RefusesAFileInTheWayNamingFlagFileAndFolder) {
    const char* cases[] = {"plain/shot.png", "plain/deeper/shot.png"};
    for (const char* name : cases) {
        std::string error;
        const std::string path = at(name);
        EXPECT_FALSE(makeParentFolders("--screenshot", path, error)) << name;
        const std::string folder = fs::path(path).parent_path().string();
        EXPECT_EQ(error.rfind("--screenshot " + path + ": cannot create the folder '" + folder + "' (", 0),
                  0u)
            << error;
    }
}

// Both flags are treated alike: each one's folder is made, and either one in the way fails the run.
TEST_F(OutputFoldersTest, TreatsReportAndScreenshotAlike) {
    HostOptions options;
    options.reportPath = at("reports/today/r.json");
    options.screenshotPath = at("shots/today/s.png");
    std::string error;
    ASSERT_TRUE(makeOutputFolders(options, error)) << error;
    EXPECT_TRUE(fs::is_directory(at("reports/today")));
    EXPECT_TRUE(fs::is_directory(at("shots/today")));

    struct Case {
        const char* report;
        const char* screenshot;
        const char* blamed;
    };
    const Case cases[] = {
        {"plain/r.json", "shots/s.png", "--report "},
        {"reports/r.json", "plain/s.png", "--screenshot "},
    };
    for (const Case& c : cases) {
        options.reportPath = at(c.report);
        options.screenshotPath = at(c.screenshot);
        EXPECT_FALSE(makeOutputFolders(options, error));
        EXPECT_EQ(error.rfind(c.blamed, 0), 0u) << error;
    }
}

} // namespace
