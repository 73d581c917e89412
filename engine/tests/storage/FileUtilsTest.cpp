// FileUtils on a real temporary folder: search order, error values, property lists,
// the writable path and atomic writes.
#include "kite/FileUtils.h"

#include "kite/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdlib.h>

namespace kite {
namespace {

namespace fs = std::filesystem;

// Runs FileUtils against a fresh folder under /tmp, which SetUp makes the assets root and TearDown
// deletes. The tests lay out files with write, call the singleton, and check the returned values,
// the error texts and the lines the log sink gathers in m_log. The singleton, the sink and the
// process environment are shared by the whole process, so TearDown resets them; variables must be
// changed through setEnvironment for that to work. m_root ends in a slash, and paths are built by
// appending to it.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = "/tmp/kite-fileutils-XXXXXX";
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern holds the
        // real folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern + "/";
        // The sink captures this, so it has to be replaced before the fixture is destroyed; the
        // previous one is kept for that.
        m_previousSink = setLogSink([this](const std::string& line) { m_log.push_back(line); });
        setLogToStderr(false);
        m_files = FileUtils::getInstance();
        m_files->setAssetsRoot(m_root);
    }

    void TearDown() override {
        // Search paths and a writable path set by one test must not reach the next.
        FileUtils::destroyInstance();
        setLogSink(m_previousSink);
        setLogToStderr(true);
        // An empty optional means the variable did not exist, so it is unset again rather than set
        // to an empty text.
        for (auto& [name, value] : m_savedEnvironment)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        // With an error code remove_all does not throw, so a failed cleanup does not fail the
        // test.
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    // Creates missing parent folders and replaces an existing file. The temporary stream closes at
    // the end of its statement, so the content can be read as soon as this returns.
    void write(const std::string& relativePath, const std::string& content) {
        fs::path path = m_root + relativePath;
        std::error_code ignored;
        fs::create_directories(path.parent_path(), ignored);
        std::ofstream(path, std::ios::binary) << content;
    }

    // Changes an environment variable until TearDown; nullptr unsets it.
    void setEnvironment(const std::string& name, const char* value) {
        // Only the first change saves the old value. A test that sets the same variable again
        // would otherwise save its own value and TearDown would restore that.
        if (!m_savedEnvironment.count(name)) {
            const char* old = std::getenv(name.c_str());
            // The text is copied at once, because a later setenv may invalidate the pointer from
            // getenv.
            m_savedEnvironment[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        value ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
    }

    std::string m_root;
    FileUtils* m_files = nullptr;
    std::vector<std::string> m_log;
    LogSink m_previousSink;
    std::map<std::string, std::optional<std::string>> m_savedEnvironment;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderWithTheRootLast) {
    write("x.txt", "root");
    write("a/x.txt", "a");
    write("b/x.txt", "b");
    write("b/only-b.txt", "only b");
    write("elsewhere/x.txt", "absolute");

    EXPECT_EQ(m_files->readString("x.txt").value, "root");
    // One folder is given without a slash and one with it; both must work when the file name is
    // appended.
    m_files->addSearchPath("a");
    m_files->addSearchPath("b/");
    EXPECT_EQ(m_files->fullPathForFilename("x.txt"), m_root + "a/x.txt");
    EXPECT_EQ(m_files->readString("only-b.txt").value, "only b");

    m_files->setSearchPaths({"b", "a", "b"});
    // The second "b" is dropped and the first keeps its place, and each folder gains its slash.
    EXPECT_EQ(m_files->getSearchPaths(), (std::vector<std::string>{"b/", "a/"}));
    EXPECT_EQ(m_files->readString("x.txt").value, "b");

    // An absolute search path is used as it stands, not below the root, and a folder that does not
    // exist does no harm.
    m_files->setSearchPaths({m_root + "elsewhere", "missing-folder"});
    EXPECT_EQ(m_files->readString("x.txt").value, "absolute");
    // An absolute name skips the search, which would have found the copy in elsewhere.
    EXPECT_EQ(m_files->fullPathForFilename(m_root + "a/x.txt"), m_root + "a/x.txt");
    // Neither search folder holds a/x.txt, so this one is found through the root at the end of the
    // list.
    EXPECT_TRUE(m_files->isFileExist("a/x.txt"));
    EXPECT_FALSE(m_files->isFileExist("a")) << "a folder is not a file";
    EXPECT_FALSE(m_files->isFileExist(""));
}

TEST_F(FileUtilsTest, MissingFileIsAnErrorNamingItAndTheFoldersSearched) {
    m_files->addSearchPath("a");
    FileResult<std::string> text = m_files->readString("config/x.json");
    EXPECT_FALSE(text.ok());
    EXPECT_EQ(text.value, "");
    // The folders are listed in search order with their full paths, even though folder a was never
    // created.
    EXPECT_EQ(text.error,
              "FileUtils: cannot open 'config/x.json' (searched: " + m_root + "a/, " + m_root + ")");

    FileResult<std::vector<uint8_t>> bytes = m_files->readBytes(m_root + "nope.png");
    // An absolute name is not searched for, so the message gives a reason instead of a list of
    // folders.
    EXPECT_EQ(bytes.error, "FileUtils: cannot open '" + m_root + "nope.png' (no such file)");
    EXPECT_FALSE(m_files->readValueMap("nope.plist").ok());

    EXPECT_EQ(m_files->getStringFromFile("config/x.json"), "");
    EXPECT_TRUE(m_files->getValueMapFromFile("nope.plist").empty());
    // The three reads that return a FileResult logged nothing; these two lines come from the
    // getters, which have no other way to report the error.
    ASSERT_EQ(m_log.size(), 2u);
    EXPECT_EQ(m_log[0], text.error);
    EXPECT_NE(m_log[1].find("'nope.plist'"), std::string::npos);
}

TEST_F(FileUtilsTest, BytesAreReadExactly) {
    // The explicit length of 11 keeps the two NUL bytes, where a plain literal would end. The CR
    // LF pair would show any newline translation.
    std::string binary("\x89PNG\r\n\x1a\n\0\0\xff", 11);
    write("pic.png", binary);
    FileResult<std::vector<uint8_t>> bytes = m_files->readBytes("pic.png");
    ASSERT_TRUE(bytes.ok()) << bytes.error;
    EXPECT_EQ(std::string(bytes.value.begin(), bytes.value.end()), binary);
    EXPECT_TRUE(m_files->readString("pic.png").value == binary);
    write("empty.txt", "");
    // An empty file is a success with an empty value, so ok() is what tells it from a missing one.
    EXPECT_TRUE(m_files->readString("empty.txt").ok());
}

TEST_F(FileUtilsTest, PropertyListKeepsEveryKind) {
    write("atlas.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>name</key><string> Hero &amp; co </string>
    <key>empty</key><string/>
    <key>count</key><integer>-12</integer>
    <key>big</key><integer>5000000000</integer>
    <key>ratio</key><real>0.25</real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>when</key><date>2024-01-02T03:04:05Z</date>
    <key>blob</key><data>AAEC</data>
    <!-- comments are skipped -->
    <key>frames</key>
    <array>
        <dict><key>x</key><integer>1</integer></dict>
        <string>{{0,0},{8,8}}</string>
        <array/>
    </array>
</dict>
</plist>
)");
    FileResult<ValueMap> plist = m_files->readValueMap("atlas.plist");
    ASSERT_TRUE(plist.ok()) << plist.error;
    const ValueMap& map = plist.value;
    // Ten keys at the top level: the comment adds none, and the x inside frames belongs to its own
    // dictionary.
    EXPECT_EQ(map.size(), 10u);
    // The spaces at both ends are kept and the entity is decoded.
    EXPECT_EQ(map.at("name").asString(), " Hero & co ");
    EXPECT_EQ(map.at("empty").getType(), Value::Type::STRING);
    EXPECT_EQ(map.at("count").getType(), Value::Type::INTEGER);
    EXPECT_EQ(map.at("count").asInt(), -12);
    // 5000000000 does not fit in 32 bits, hence the wider getter.
    EXPECT_EQ(map.at("big").asLongLong(), 5000000000LL);
    EXPECT_EQ(map.at("ratio").getType(), Value::Type::DOUBLE);
    EXPECT_DOUBLE_EQ(map.at("ratio").asDouble(), 0.25);
    EXPECT_EQ(map.at("on").getType(), Value::Type::BOOLEAN);
    EXPECT_TRUE(map.at("on").asBool());
    EXPECT_FALSE(map.at("off").asBool());
    // Dates and data blocks arrive as their text, without being decoded.
    EXPECT_EQ(map.at("when").asString(), "2024-01-02T03:04:05Z");
    EXPECT_EQ(map.at("blob").asString(), "AAEC");
    const ValueVector& frames = map.at("frames").asValueVector();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].asValueMap().at("x").asInt(), 1);
    EXPECT_EQ(frames[1].asString(), "{{0,0},{8,8}}");
    EXPECT_EQ(frames[2].getType(), Value::Type::VECTOR);
}

TEST_F(FileUtilsTest, MalformedPropertyListNamesTheFileAndLine) {
    struct Case {
        const char* body; // The lines after "<plist>\n", so line numbers start at 2.
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"<dict>\n<key>a</key><string>x</dict>\n</plist>", 3, "XML_ERROR_MISMATCHED_ELEMENT"},
        {"<dict>\n<key>a</key>\n<integer>12abc</integer>\n</dict></plist>", 4,
         "<integer> '12abc' is not an integer"},
        {"<dict>\n<key>a</key><real>fast</real></dict></plist>", 3, "<real> 'fast' is not a number"},
        {"<dict>\n<key>a</key>\n</dict></plist>", 3, "key 'a' has no value"},
        {"<dict>\n<key>a</key><key>b</key><true/></dict></plist>", 3, "key 'a' has no value"},
        {"<dict><key>a</key><true/>\n<key>a</key><false/></dict></plist>", 3, "duplicate key 'a'"},
        {"<dict>\n<string>lost</string></dict></plist>", 3, "expected <key> in <dict>, found <string>"},
        {"<dict><key>a</key>\n<array><vector/></array></dict></plist>", 3, "unknown element <vector>"},
        {"<array/></plist>", 2, "<plist> does not hold a <dict>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        write("bad.plist", std::string("<plist>\n") + c.body);
        FileResult<ValueMap> plist = m_files->readValueMap("bad.plist");
        // Nothing read before the error is handed out, not even the first key 'a' of the duplicate
        // case.
        EXPECT_TRUE(plist.value.empty());
        std::string prefix = "FileUtils: malformed property list '" + m_root + "bad.plist', line " +
                             std::to_string(c.line) + ": ";
        // Searching backwards from position 0 can only match at the start, so a result of 0 means
        // the error begins with the prefix.
        EXPECT_EQ(plist.error.rfind(prefix, 0), 0u) << plist.error;
        EXPECT_NE(plist.error.find(c.reason), std::string::npos) << plist.error;
    }

    write("bad.plist", "<dict/>");
    EXPECT_NE(m_files->readValueMap("bad.plist").error.find("line 1: the root element is not <plist>"),
              std::string::npos);
}

TEST_F(FileUtilsTest, WritablePathFollowsXdgDataHomeThenHome) {
    setEnvironment("XDG_DATA_HOME", (m_root + "xdg").c_str());
    setEnvironment("HOME", (m_root + "home").c_str());
    EXPECT_EQ(m_files->getWritablePath(), m_root + "xdg/skyraid/");
    EXPECT_TRUE(fs::is_directory(m_root + "xdg/skyraid"));

    struct Case {
        const char* xdgDataHome;
        std::string expected;
    };
    const Case cases[] = {
        {nullptr, m_root + "home/.local/share/skyraid/"},
        {"", m_root + "home/.local/share/skyraid/"},
        {"relative/is/ignored", m_root + "home/.local/share/skyraid/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdgDataHome ? c.xdgDataHome : "unset");
        // A new instance works the path out again from the changed environment. m_files points to
        // the destroyed object from here on, so the loop asks for the instance anew.
        FileUtils::destroyInstance();
        setEnvironment("XDG_DATA_HOME", c.xdgDataHome);
        EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST_F(FileUtilsTest, SetWritablePathAddsTheSlashAndCreatesTheFolder) {
    m_files->setWritablePath(m_root + "data/deep");
    // Setting the path creates nothing; the folder appears when the path is first asked for.
    EXPECT_FALSE(fs::exists(m_root + "data"));
    EXPECT_EQ(m_files->getWritablePath(), m_root + "data/deep/");
    EXPECT_TRUE(fs::is_directory(m_root + "data/deep"));

    setEnvironment("XDG_DATA_HOME", (m_root + "xdg").c_str());
    // An empty path drops the override and goes back to the environment.
    m_files->setWritablePath("");
    EXPECT_EQ(m_files->getWritablePath(), m_root + "xdg/skyraid/");
}

TEST_F(FileUtilsTest, WriteReplacesTheFileWholeAndLeavesNoTemporary) {
    std::string path = m_root + "save.json";
    ASSERT_TRUE(m_files->writeStringToFile("first", path));
    // Shorter than nothing is cut here: the length of 7 counts the NUL in the middle, which must
    // reach the file.
    ASSERT_TRUE(m_files->writeStringToFile(std::string("sec\0ond", 7), path));
    EXPECT_EQ(m_files->readString(path).value, std::string("sec\0ond", 7));
    // The folder holds one entry, save.json; a temporary left behind would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root), fs::directory_iterator()), 1);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(FileUtilsTest, FailedWriteIsLoggedAndKeepsWhatWasThere) {
    // Writing does not create missing parent folders, so this fails.
    EXPECT_FALSE(m_files->writeStringToFile("x", m_root + "missing/save.json"));
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_NE(m_log[0].find("cannot write '" + m_root + "missing/save.json'"), std::string::npos) << m_log[0];

    // Renaming over a non-empty folder fails after the temporary was written.
    write("taken/inside.txt", "keep");
    EXPECT_FALSE(m_files->writeStringToFile("x", m_root + "taken"));
    EXPECT_EQ(m_files->readString("taken/inside.txt").value, "keep");
    // The one entry is the folder taken; the failed write above made no folder called missing.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_root), fs::directory_iterator()), 1) << "temporary left";
}

TEST_F(FileUtilsTest, CreateDirectoryMakesParentsAndRefusesFiles) {
    EXPECT_TRUE(m_files->createDirectory(m_root + "a/b/c/"));
    EXPECT_TRUE(fs::is_directory(m_root + "a/b/c"));
    // A folder that is already there counts as success.
    EXPECT_TRUE(m_files->createDirectory(m_root + "a/b"));
    write("file", "");
    EXPECT_FALSE(m_files->createDirectory(m_root + "file/sub"));
    // The one line comes from the refused call, so the two successes logged nothing.
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_NE(m_log[0].find(m_root + "file"), std::string::npos);
}

} // namespace
} // namespace kite
