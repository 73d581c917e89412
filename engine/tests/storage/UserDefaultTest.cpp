// The SQLite key-value store on a temporary writable path: reopening, crashes of a
// child process around `flush`, damaged files, failed commits, stores that cannot be
// read or written for a while (locked, full disk, read-only, a folder in their place)
// and mistyped values.
#include "kite/UserDefault.h"

#include "kite/FileUtils.h"
#include "kite/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kite {
namespace {

namespace fs = std::filesystem;

// Checks the store from three sides: through UserDefault itself, through separate SQLite
// connections that read or change the file behind its back, and through child processes that are
// killed or run out of room. Setters change the session's values, flush commits them, and reopen
// drops the instance so that the next reads come from disk. The fixture sets the writable path
// before the first UserDefault is made and gathers log lines in m_log. Every fork happens while
// the parent has no instance, so no open SQLite connection is carried into a child.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    // A file that cannot be opened gives an empty string, the same as an empty file.
    content << file.rdbuf();
    return content.str();
}

// Replaces the whole file. The stream closes at the end of the statement, so the bytes can be read
// by other means on return.
void writeFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// Runs `sql` on the file through a connection of its own.
bool executeRaw(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // SQLite usually hands out a handle even when opening fails, so the close runs on both paths;
    // closing null does nothing.
    sqlite3_close(db);
    return ok;
}

// Gives nullopt when the key has no row and also when any SQLite step fails, so a caller cannot
// tell the two apart. The key is bound up to its first NUL.
std::optional<std::string> readRaw(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    std::optional<std::string> value;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM data WHERE key = ?1", -1, &statement, nullptr) ==
            SQLITE_OK &&
        sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    // The column text belongs to the statement, so it was copied into value before this. The
    // statement goes first because sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

// A second connection holding an exclusive lock, as another process in the middle of a
// commit does; readers wait for it and give up after their busy wait.
class ExclusiveLock {
public:
    // BEGIN EXCLUSIVE takes the lock at once instead of at the first write. A failure does not
    // throw, so tests check held() before relying on the lock.
    explicit ExclusiveLock(const std::string& path) {
        m_held = sqlite3_open(path.c_str(), &m_db) == SQLITE_OK &&
                 sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ExclusiveLock() { release(); }
    // A copy would roll back and close the same connection a second time.
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;
    bool held() const { return m_held; }
    // Tests call this early and the destructor calls it again; the cleared handle and flag make
    // the second call do nothing.
    void release() {
        if (m_held)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        m_db = nullptr;
        m_held = false;
    }

private:
    sqlite3* m_db = nullptr;
    bool m_held = false;
};

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = "/tmp/kite-userdefault-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern + "/";
        // Has to come before the first UserDefault::getInstance, since the store is placed in the
        // writable path.
        FileUtils::getInstance()->setWritablePath(m_folder);
        m_previousSink = setLogSink([this](const std::string& line) { m_log.push_back(line); });
        setLogToStderr(false);
    }

    void TearDown() override {
        // The store goes first, while its folder still exists and the sink still listens.
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
        setLogSink(m_previousSink);
        setLogToStderr(true);
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    // Changes not yet flushed are lost, and pointers to the old instance dangle, so a test that
    // goes on must take the returned one.
    UserDefault& reopen() {
        UserDefault::destroyInstance();
        return *UserDefault::getInstance();
    }

    std::string storePath() const { return m_folder + "UserDefault.sqlite"; }

    std::vector<std::string> filesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0)
                names.push_back(name);
        }
        // Directory order is unspecified. Sorted, a moved store comes before its own "-wal"
        // companion, because a name sorts before a longer one that starts with it; the damage test
        // relies on that for its first entry.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Brings the folder and the log back to the state after SetUp, so one test can run several
    // cases. The store is closed before its files are removed.
    void removeEverything() {
        UserDefault::destroyInstance();
        for (const auto& entry : fs::directory_iterator(m_folder))
            fs::remove_all(entry.path());
        m_log.clear();
    }

    size_t logLinesWith(const std::string& text) const {
        return std::count_if(m_log.begin(), m_log.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    std::string m_folder;
    std::vector<std::string> m_log;
    LogSink m_previousSink;
};

TEST_F(UserDefaultTest, ValuesSurviveAReopen) {
    const char kText[] = "Ünïcødé 'quoted' \"both\"\nline\0nul";
    // The text holds a NUL, so it needs an explicit length; sizeof also counts the terminator,
    // hence the minus one.
    const std::string text(kText, sizeof(kText) - 1);
    UserDefault* store = UserDefault::getInstance();
    EXPECT_FALSE(store->hasKey("coins"));
    EXPECT_EQ(store->getIntegerForKey("coins", 5), 5);
    store->setIntegerForKey("coins", std::numeric_limits<int>::max());
    store->setIntegerForKey("debt", std::numeric_limits<int>::min());
    store->setBoolForKey("sound", true);
    store->setBoolForKey("music", false);
    store->setStringForKey("name", text);
    store->setStringForKey("", "empty key");
    store->setFloatForKey("volume", 0.1f);
    store->setDoubleForKey("tiny", 1e-300);
    store->setStringForKey("gone", "soon");
    store->setStringForKey("reborn", "first");
    ASSERT_TRUE(store->flush());
    // Both keys are already on disk from the first flush, so the second has to remove the row of
    // "gone". "reborn" is deleted and set again within one batch, and the last change must win.
    store->deleteValueForKey("gone");
    store->deleteValueForKey("reborn");
    store->setStringForKey("reborn", "second");
    EXPECT_FALSE(store->hasKey("gone"));
    ASSERT_TRUE(store->flush());

    store = &reopen();
    EXPECT_EQ(store->getIntegerForKey("coins"), std::numeric_limits<int>::max());
    EXPECT_EQ(store->getIntegerForKey("debt"), std::numeric_limits<int>::min());
    EXPECT_TRUE(store->getBoolForKey("sound"));
    // The default is the opposite of the stored value, so a lost key would show.
    EXPECT_FALSE(store->getBoolForKey("music", true));
    EXPECT_EQ(store->getStringForKey("name"), text);
    EXPECT_EQ(store->getStringForKey(""), "empty key");
    // Exact comparison: the stored text must give back the very same float, and below the same
    // double.
    EXPECT_EQ(store->getFloatForKey("volume"), 0.1f);
    EXPECT_EQ(store->getDoubleForKey("tiny"), 1e-300);
    EXPECT_FALSE(store->hasKey("gone"));
    EXPECT_EQ(store->getStringForKey("reborn"), "second");
    EXPECT_TRUE(m_log.empty());
}

TEST_F(UserDefaultTest, ValuesAreStoredAsPlainText) {
    UserDefault* store = UserDefault::getInstance();
    store->setBoolForKey("flag", true);
    store->setIntegerForKey("count", -5);
    store->setDoubleForKey("ratio", 0.1);
    store->setFloatForKey("scale", 0.1f);
    ASSERT_TRUE(store->flush());
    // Reads through a second connection while the store is still open, so this sees what was
    // committed and not the session's values.
    EXPECT_EQ(readRaw(storePath(), "flag"), "true");
    EXPECT_EQ(readRaw(storePath(), "count"), "-5");
    EXPECT_EQ(readRaw(storePath(), "ratio"), "0.1");
    // The float is written with the digits a float needs. Widened to double first, it would come
    // out as 0.10000000149011612.
    EXPECT_EQ(readRaw(storePath(), "scale"), "0.1");
}

TEST_F(UserDefaultTest, DestroyWithoutFlushLosesOnlyThePendingChanges) {
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("level", 3);
    ASSERT_TRUE(store->flush());
    // level now has both a flushed value, 3, and a pending one, 4, while stars is pending only.
    // After the reopen level is 3 again and stars is gone.
    store->setIntegerForKey("level", 4);
    store->setIntegerForKey("stars", 9);
    EXPECT_EQ(store->getIntegerForKey("level"), 4) << "getters see pending changes";

    store = &reopen();
    EXPECT_EQ(store->getIntegerForKey("level"), 3);
    EXPECT_FALSE(store->hasKey("stars"));
}

TEST_F(UserDefaultTest, ProcessKilledBeforeFlushKeepsTheFlushedValues) {
    // _exit ends the process without running destructors or exit handlers, and SIGKILL cannot be
    // caught, so in neither case does the store get a chance to save on the way out.
    for (bool bySignal : {false, true}) {
        SCOPED_TRACE(bySignal ? "SIGKILL" : "_exit");
        removeEverything();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child must leave through _exit or the signal. Returning would run TearDown in the
        // child and delete the folder the parent is still using.
        if (child == 0) {
            UserDefault* store = UserDefault::getInstance();
            store->setIntegerForKey("coins", 100);
            store->setStringForKey("name", "old");
            store->setBoolForKey("doomed", true);
            // The code 3 fails the parent's check on how the child ended, so a failed flush is not
            // mistaken for lost values.
            if (!store->flush())
                _exit(3);
            store->setIntegerForKey("coins", 999);
            store->setStringForKey("name", "new");
            store->setBoolForKey("extra", true);
            store->deleteValueForKey("doomed");
            if (bySignal)
                raise(SIGKILL);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        bool endedAsAsked = bySignal ? WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL
                                     : WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ASSERT_TRUE(endedAsAsked) << "status " << status;

        UserDefault* store = UserDefault::getInstance();
        EXPECT_EQ(store->getIntegerForKey("coins"), 100);
        EXPECT_EQ(store->getStringForKey("name"), "old");
        // The deletion was still pending when the child died, so the flushed value is back.
        EXPECT_TRUE(store->getBoolForKey("doomed"));
        EXPECT_FALSE(store->hasKey("extra"));
        // The child's log lines went to its own copy of m_log; this covers the parent's opening of
        // the store.
        EXPECT_TRUE(m_log.empty());
    }
}

// The child commits batches that set every key to the batch's text until it is
// killed. The parent kills it once a rollback journal shows a commit under way
// (bounded waits, longer each round, so the kill lands early and late in the
// commit). The store must then hold exactly one whole batch: the last acknowledged
// one, or the one after it.
TEST_F(UserDefaultTest, ProcessKilledDuringBigFlushesLeavesOneWholeBatch) {
    constexpr int kKeys = 2000;
    constexpr int kBatchesBeforeKill = 3;
    auto batchText = [](int batch) { return "batch " + std::to_string(batch) + std::string(48, '.'); };
    auto keyName = [](int index) { return "key" + std::to_string(index); };

    // Counted in extra looks at the journal file, not in units of time, so the real length depends
    // on the machine.
    const int extraWaits[] = {0, 100, 1000, 10000};
    int acknowledged = 0;
    for (int round = 0; round < static_cast<int>(std::size(extraWaits)); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int channel[2];
        // The child sends a batch number after flush has returned true, so a number read here
        // stands for a commit that was reported as done.
        ASSERT_EQ(pipe(channel), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(channel[0]);
            UserDefault* store = UserDefault::getInstance();
            // The store is kept between rounds, so each child goes on from the batch the last one
            // left and the numbers keep rising.
            int batch = store->getIntegerForKey("batch");
            // The bound lets a child that nobody kills end by itself.
            for (int left = 100000; left > 0; --left) {
                ++batch;
                for (int i = 0; i < kKeys; ++i)
                    store->setStringForKey(keyName(i), batchText(batch));
                store->setIntegerForKey("batch", batch);
                if (!store->flush())
                    _exit(3);
                if (write(channel[1], &batch, sizeof(batch)) != sizeof(batch))
                    _exit(0); // The parent is gone.
            }
            _exit(4);
        }
        // While the parent held a write end, read would never report the end of the pipe, and the
        // loop that drains it after the kill would block.
        close(channel[1]);
        int seen = 0;
        int batch = 0;
        // Writes this small are atomic on a pipe, so a number arrives whole. If the child dies
        // early, read returns 0 and the loop ends with seen too low.
        while (seen < kBatchesBeforeKill && read(channel[0], &batch, sizeof(batch)) == sizeof(batch)) {
            acknowledged = batch;
            ++seen;
        }
        // If no journal is ever seen, the loop gives up after a million looks and the kill goes
        // ahead anyway.
        for (int spin = 0; spin < 1000000 && !fs::exists(storePath() + "-journal"); ++spin) {
        }
        for (int spin = 0; spin < extraWaits[round]; ++spin)
            (void)fs::exists(storePath() + "-journal");
        kill(child, SIGKILL);
        int status = 0;
        // Waits before draining: once the child is dead its write end is closed and nothing more
        // can arrive. It also ensures that the child's file locks are gone before the store is
        // opened.
        waitpid(child, &status, 0);
        // The child may have run ahead of the reads above: the last batch it
        // acknowledged before dying is the last one left in the pipe.
        while (read(channel[0], &batch, sizeof(batch)) == sizeof(batch))
            acknowledged = batch;
        close(channel[0]);
        ASSERT_EQ(seen, kBatchesBeforeKill) << "the child stopped early, status " << status;

        UserDefault& store = reopen();
        int stored = store.getIntegerForKey("batch");
        // The kill can land after a commit but before its number is written to the pipe. With 7
        // acknowledged, the file may therefore hold batch 7 or batch 8.
        EXPECT_TRUE(stored == acknowledged || stored == acknowledged + 1) << stored << " vs " << acknowledged;
        int whole = 0;
        // Each match adds one, so a single key from another batch leaves the sum below kKeys.
        for (int i = 0; i < kKeys; ++i)
            whole += store.getStringForKey(keyName(i)) == batchText(stored);
        EXPECT_EQ(whole, kKeys);
        acknowledged = stored;
        // Closes the store so that the next fork starts without an open connection.
        UserDefault::destroyInstance();
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(m_log.empty()) << m_log.front();
    // A journal left by a killed commit is something SQLite recovers from, and must not be treated
    // as damage.
    EXPECT_TRUE(filesStartingWith("UserDefault.sqlite.damaged").empty());
}

TEST_F(UserDefaultTest, DamagedStoreIsMovedAsideAndAFreshOneWorks) {
    auto garbage = [](const std::string& path) {
        std::string bytes;
        // The remainder plus one lies between 1 and 251, so no byte is zero. A SQLite file starts
        // with a text that ends in a NUL, which these bytes therefore cannot match.
        for (int i = 0; i < 4096; ++i)
            bytes += static_cast<char>((i * 7919 + 13) % 251 + 1);
        writeFile(path, bytes);
        writeFile(path + "-wal", "stale log");
    };
    // This is a valid database with a table of the right name, so the columns alone give it away.
    auto wrongColumns = [](const std::string& path) {
        executeRaw(path,
                   "CREATE TABLE data (a TEXT, b TEXT, c TEXT); INSERT INTO data VALUES ('1', '2', '3')");
    };
    auto otherTable = [](const std::string& path) {
        executeRaw(path, "CREATE TABLE profile (name TEXT); INSERT INTO profile VALUES ('someone')");
    };
    auto brokenPages = [this](const std::string& path) {
        UserDefault* store = UserDefault::getInstance();
        for (int i = 0; i < 400; ++i)
            store->setStringForKey("key" + std::to_string(i), std::string(40, 'v'));
        store->flush();
        UserDefault::destroyInstance();
        std::string bytes = readFile(path);
        // With pages of 4096 bytes this overwrites 56 bytes near the start of the second page and
        // leaves the first, with the file header and the schema, as it was. The 400 keys make the
        // file more than one page long.
        for (size_t i = 4096 + 8; i < 4096 + 64 && i < bytes.size(); ++i)
            bytes[i] = '\x5a';
        writeFile(path, bytes);
    };
    // Reads of the table still work; only the integrity check sees the index disagree.
    auto staleIndex = [this](const std::string& path) {
        UserDefault* store = UserDefault::getInstance();
        for (int i = 0; i < 20; ++i)
            store->setStringForKey("key" + std::to_string(100 + i), "value");
        store->flush();
        // The store is closed before its file is edited as plain bytes, so the open instance can
        // neither hold old pages nor write over the edit.
        UserDefault::destroyInstance();
        sqlite3* db = nullptr;
        sqlite3_stmt* statement = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'index'", -1, &statement,
                           nullptr);
        // Pages are numbered from 1, so page n starts at byte (n - 1) * 4096. Page 0 stands for no
        // index found, which the check below refuses, as it does page 1, where the schema lies.
        size_t page = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
        sqlite3_finalize(statement);
        sqlite3_close(db);
        ASSERT_GT(page, 1u);
        std::string bytes = readFile(path);
        size_t key = bytes.find("key110", (page - 1) * 4096);
        // The search runs on to the end of the file, so this makes sure the match lies in the
        // index's page and not in a later one.
        ASSERT_LT(key, page * 4096);
        // Changes the last digit, so the index says "key11x" while the table's row still says
        // "key110".
        bytes[key + 5] = 'x';
        writeFile(path, bytes);
    };
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
        const char* reason;
        bool withLog; // A stale `-wal` file lies beside it.
    };
    const Case cases[] = {
        {"garbage bytes", garbage, "file is not a database", true},
        {"wrong columns", wrongColumns, "wrong schema: table 'data' has columns (a TEXT, b TEXT, c TEXT)",
         false},
        {"another table", otherTable, "wrong schema: no table 'data' but a table 'profile'", false},
        {"broken pages", brokenPages, "", false},
        {"index out of step with the table", staleIndex, "integrity check failed: ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeEverything();
        c.damage(storePath());
        // Taken before the store is opened, because opening it moves this file away.
        std::string damaged = readFile(storePath());

        UserDefault* store = UserDefault::getInstance();
        ASSERT_EQ(m_log.size(), 1u);
        std::string expected = "UserDefault: store '" + storePath() + "' is damaged (" + c.reason;
        // For the broken pages the reason is empty, so the match ends at the opening bracket and
        // the detail is left free.
        EXPECT_EQ(m_log[0].rfind(expected, 0), 0u) << m_log[0];
        std::vector<std::string> movedAside = filesStartingWith("UserDefault.sqlite.damaged-");
        ASSERT_FALSE(movedAside.empty());
        EXPECT_NE(m_log[0].find("moved it to '" + m_folder + movedAside[0] + "'"), std::string::npos)
            << m_log[0];
        // The moved file must be the damaged one byte for byte, with no attempt at repair.
        EXPECT_EQ(readFile(m_folder + movedAside[0]), damaged);
        if (c.withLog) {
            EXPECT_EQ(readFile(m_folder + movedAside[0] + "-wal"), "stale log");
        }
        // Left in place, the old log would lie beside the fresh store as if it belonged to it.
        EXPECT_FALSE(fs::exists(storePath() + "-wal"));

        // The broken pages case had stored key1, so this shows that the fresh store starts without
        // the old values.
        EXPECT_FALSE(store->hasKey("key1"));
        store->setIntegerForKey("fresh", 1);
        ASSERT_TRUE(store->flush());
        EXPECT_EQ(reopen().getIntegerForKey("fresh"), 1);
        // Still the one line from the first opening: the reopen found nothing wrong with the fresh
        // store.
        EXPECT_EQ(m_log.size(), 1u);
    }
}

TEST_F(UserDefaultTest, DamagedStoresAreNeverOverwritten) {
    for (const char* content : {"first garbage", "second garbage"}) {
        // Closes the store made in the pass before, so that the next garbage can be written over
        // its file.
        UserDefault::destroyInstance();
        writeFile(storePath(), std::string(content) + std::string(2048, '#'));
        UserDefault::getInstance();
    }
    std::vector<std::string> movedAside = filesStartingWith("UserDefault.sqlite.damaged-");
    // Both were moved in quick succession, so the second name must not collide with the first.
    ASSERT_EQ(movedAside.size(), 2u);
    std::vector<std::string> contents;
    for (const std::string& name : movedAside)
        contents.push_back(readFile(m_folder + name).substr(0, 6));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first ", "second"}));
}

TEST_F(UserDefaultTest, EmptyFileIsANewStoreNotADamagedOne) {
    // SQLite takes a file of no bytes for an empty database. Unlike the case with another table,
    // there is nothing in it to preserve.
    writeFile(storePath(), "");
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("coins", 3);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(reopen().getIntegerForKey("coins"), 3);
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(filesStartingWith("UserDefault.sqlite.damaged").empty());
}

TEST_F(UserDefaultTest, StoreThatCannotBeOpenedIsLeftAloneUntilItCanBe) {
    // A folder at the store's path makes opening fail without the content being damaged, so it
    // must be neither moved nor replaced.
    fs::create_directory(storePath());
    UserDefault* store = UserDefault::getInstance();
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0].rfind("UserDefault: cannot open store '" + storePath() + "'", 0), 0u) << m_log[0];
    EXPECT_TRUE(fs::is_directory(storePath()));
    EXPECT_TRUE(filesStartingWith("UserDefault.sqlite.damaged").empty());

    // The session works without a store: setters and getters go on, and the change stays pending.
    store->setIntegerForKey("coins", 5);
    EXPECT_EQ(store->getIntegerForKey("coins"), 5);
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(logLinesWith("UserDefault: cannot save the pending changes (1) to '" + storePath() + "'"), 1u);
    EXPECT_TRUE(store->hasUnsavedChanges());
    EXPECT_FALSE(store->isLoaded());

    // The path is free again. The next flush has to open the store by itself, since the instance
    // is not recreated.
    fs::remove(storePath());
    EXPECT_TRUE(store->flush());
    EXPECT_FALSE(store->hasUnsavedChanges());
    EXPECT_EQ(reopen().getIntegerForKey("coins"), 5);
}

TEST_F(UserDefaultTest, StoreLockedAtLaunchIsNeverWrittenWithWhatTheSessionHadNotRead) {
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("coins", 100);
    store->setStringForKey("name", "old");
    ASSERT_TRUE(store->flush());
    UserDefault::destroyInstance();

    // Taken after the instance is destroyed and before the next one is made, so that the new
    // session cannot read the store.
    ExclusiveLock lock(storePath());
    ASSERT_TRUE(lock.held());
    store = UserDefault::getInstance();
    EXPECT_FALSE(store->isLoaded());
    // The file does hold coins. Here false means that nothing was read, which isLoaded() tells
    // from a key that does not exist.
    EXPECT_FALSE(store->hasKey("coins"));
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0].rfind("UserDefault: cannot open store '" + storePath() +
                                 "' (database is locked); left it "
                                 "untouched",
                             0),
              0u)
        << m_log[0];

    store->setIntegerForKey("coins", 5); // A blank profile's value: must never reach the disk.
    store->setIntegerForKey("earned", 30);
    // A flush on a store that was not loaded has to load it first. Writing without that would put
    // 5 over the 100 it has not seen.
    EXPECT_FALSE(store->flush());
    EXPECT_FALSE(store->retryLoad());
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(store->hasUnsavedChanges());
    EXPECT_EQ(logLinesWith("cannot open store"), 1u) << "a retry failing the same way is logged once";
    // Unlike the failed opening, each failed flush is logged; the 2 in brackets counts coins and
    // earned.
    EXPECT_EQ(logLinesWith("cannot save the pending changes (2)"), 2u);

    lock.release();
    EXPECT_EQ(readRaw(storePath(), "coins"), "100");
    EXPECT_EQ(readRaw(storePath(), "earned"), std::nullopt);
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(store->isLoaded());
    EXPECT_FALSE(store->hasUnsavedChanges());
    // Once the store can be read, its value wins over a change made blindly, so coins is 100 and
    // not 5. earned has no stored value, so its 30 is kept and saved.
    EXPECT_EQ(store->getIntegerForKey("coins"), 100);
    EXPECT_EQ(store->getStringForKey("name"), "old");
    // The two values read are coins and name; the one change replaced is coins.
    EXPECT_EQ(logLinesWith("could be read now (2 values); the stored values replaced 1 changes"), 1u);
    EXPECT_EQ(readRaw(storePath(), "coins"), "100");
    EXPECT_EQ(readRaw(storePath(), "earned"), "30");
    EXPECT_EQ(reopen().getIntegerForKey("earned"), 30);
}

// In a child, the file size limit stands for a full disk (SIGXFSZ ignored, so writes
// fail with EFBIG instead of killing it); lifting it stands for space freed.
TEST_F(UserDefaultTest, FullDiskKeepsTheChangesPendingUntilThereIsRoom) {
    // Large enough that the file has to grow well beyond its present size; the new number for
    // coins alone might fit in the pages there are.
    const std::string big(256 * 1024, 'x');
    for (bool fullAtLaunch : {true, false}) {
        SCOPED_TRACE(fullAtLaunch ? "full at launch" : "full later");
        removeEverything();
        UserDefault* store = UserDefault::getInstance();
        store->setIntegerForKey("coins", 100);
        ASSERT_TRUE(store->flush());
        UserDefault::destroyInstance();
        // Used as the limit in the child: bytes inside the present length can still be written,
        // but no file can grow past it.
        const rlim_t size = fs::file_size(storePath());

        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            // Only the soft limit is lowered and later put back. A lowered hard limit could not be
            // raised again without privileges.
            const rlim_t room = limit.rlim_cur;
            auto fill = [&] {
                limit.rlim_cur = size;
                return setrlimit(RLIMIT_FSIZE, &limit) == 0;
            };
            // Filling up before the store is opened shows that loading needs no room; the other
            // case fills up with the store already open.
            if (fullAtLaunch && !fill())
                _exit(10);
            store = UserDefault::getInstance();
            if (!store->isLoaded() || store->getIntegerForKey("coins") != 100)
                _exit(11);
            if (!fullAtLaunch && !fill())
                _exit(10);
            store->setIntegerForKey("coins", 250);
            store->setStringForKey("big", big);
            // The second call shows that a failed flush leaves its changes pending and does not
            // report success the next time for want of anything to write.
            if (store->flush() || store->flush())
                _exit(12);
            if (!store->hasUnsavedChanges() || store->getIntegerForKey("coins") != 250)
                _exit(13);
            limit.rlim_cur = room;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(10);
            // Test checks made in the child would not reach the parent, so each step that can fail
            // has its own exit code, from 10 to 14.
            _exit(store->flush() && !store->hasUnsavedChanges() ? 0 : 14);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
        ASSERT_EQ(WEXITSTATUS(status), 0);

        EXPECT_EQ(readRaw(storePath(), "coins"), "250");
        EXPECT_EQ(readRaw(storePath(), "big"), big);
        EXPECT_EQ(reopen().getIntegerForKey("coins"), 250);
        // The failed flushes were logged in the child, so the parent's log stays empty unless its
        // own opening finds a fault.
        EXPECT_TRUE(m_log.empty()) << m_log.front();
        EXPECT_TRUE(filesStartingWith("UserDefault.sqlite.damaged").empty());
    }
}

TEST_F(UserDefaultTest, ReadOnlyStoreIsReadAndWrittenOnceItIsWritableAgain) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes through file modes; the folder and full-disk cases cover root";
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("coins", 100);
    ASSERT_TRUE(store->flush());
    UserDefault::destroyInstance();
    fs::permissions(storePath(), fs::perms::owner_read);
    // The folder loses write permission too, since SQLite creates its journal there. The execute
    // bit stays, or the store could not be reached even for reading.
    fs::permissions(m_folder, fs::perms::owner_read | fs::perms::owner_exec);

    store = UserDefault::getInstance();
    EXPECT_TRUE(store->isLoaded());
    EXPECT_EQ(store->getIntegerForKey("coins"), 100);
    store->setIntegerForKey("coins", 150);
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(store->hasUnsavedChanges());

    // The folder's permissions are also needed by TearDown, which could not delete the store
    // without them.
    fs::permissions(m_folder, fs::perms::owner_all);
    fs::permissions(storePath(), fs::perms::owner_read | fs::perms::owner_write);
    // The same instance, opened when writing was not allowed, has to manage the write now without
    // being recreated.
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(readRaw(storePath(), "coins"), "150");
}

TEST_F(UserDefaultTest, FailedFlushRollsBackAndKeepsThePendingChanges) {
    UserDefault* store = UserDefault::getInstance();
    store->setStringForKey("a", "1");
    ASSERT_TRUE(store->flush());
    // The trigger is part of the file, so it also acts on the store's own inserts. It refuses one
    // key, which makes a commit fail halfway through its batch.
    ASSERT_TRUE(executeRaw(storePath(), "CREATE TRIGGER refuse BEFORE INSERT ON data WHEN NEW.key = 'poison' "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    store->setStringForKey("a", "2"); // Written before the refused key, in key order.
    store->setStringForKey("poison", "x");
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(logLinesWith("key 'poison': refused"), 1u);
    EXPECT_EQ(readRaw(storePath(), "a"), "1") << "the batch was not rolled back";
    // The file is back at 1, but the session keeps its 2 for the next attempt.
    EXPECT_EQ(store->getStringForKey("a"), "2");

    ASSERT_TRUE(executeRaw(storePath(), "DROP TRIGGER refuse"));
    EXPECT_TRUE(store->flush());
    store = &reopen();
    EXPECT_EQ(store->getStringForKey("a"), "2");
    EXPECT_EQ(store->getStringForKey("poison"), "x");
}

TEST_F(UserDefaultTest, MistypedValueGivesTheDefaultAndIsLoggedOnceByKey) {
    enum class Kind { INTEGER, BOOLEAN, FLOAT, DOUBLE };
    struct Case {
        const char* text;
        Kind kind;
        double expected;
        bool logged;
    };
    // Not among the values stored below, and exact as int, float and double, so a returned default
    // can be told from a parsed value.
    constexpr double kDefault = -7;
    const Case cases[] = {
        {"42", Kind::INTEGER, 42, false},
        {"-2147483648", Kind::INTEGER, std::numeric_limits<int>::min(), false},
        {"2147483648", Kind::INTEGER, kDefault, true},
        {"abc", Kind::INTEGER, kDefault, true},
        {"1.5", Kind::INTEGER, kDefault, true},
        {" 5", Kind::INTEGER, kDefault, true},
        {"", Kind::INTEGER, kDefault, true},
        {"true", Kind::INTEGER, kDefault, true},
        {"false", Kind::BOOLEAN, 0, false},
        {"0", Kind::BOOLEAN, 1, true}, // The default is true.
        {"no", Kind::BOOLEAN, 1, true},
        {"0.5", Kind::FLOAT, 0.5, false},
        {"1e40", Kind::FLOAT, kDefault, true},
        {"1e3", Kind::DOUBLE, 1000, false},
        {"12 apples", Kind::DOUBLE, kDefault, true},
    };
    // Turns each getter's result into a double so that one table serves all kinds. Booleans become
    // 0 or 1 and cannot carry kDefault, so their default is true, which is 1.
    auto read = [&](const UserDefault& store, const std::string& key, Kind kind) -> double {
        switch (kind) {
        case Kind::INTEGER:
            return store.getIntegerForKey(key, static_cast<int>(kDefault));
        case Kind::BOOLEAN:
            return store.getBoolForKey(key, true);
        case Kind::FLOAT:
            return store.getFloatForKey(key, static_cast<float>(kDefault));
        case Kind::DOUBLE:
            return store.getDoubleForKey(key, kDefault);
        }
        return 0;
    };

    UserDefault* store = UserDefault::getInstance();
    // Stored as strings, because the typed setters could not produce most of these texts.
    for (size_t i = 0; i < std::size(cases); ++i)
        store->setStringForKey("key" + std::to_string(i), cases[i].text);
    ASSERT_TRUE(store->flush());
    store = &reopen();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        std::string key = "key" + std::to_string(i);
        SCOPED_TRACE(key + " = '" + c.text + "'");
        EXPECT_EQ(read(*store, key, c.kind), c.expected);
        // The same read again: the result must not change, and the count below must still be one.
        EXPECT_EQ(read(*store, key, c.kind), c.expected);
        // The quotes around the key keep 'key1' from also matching the lines for 'key10' to
        // 'key15'. 2147483648 is one above the largest int and 1e40 is beyond the range of float,
        // so both are logged like text that is no number.
        EXPECT_EQ(logLinesWith("key '" + key + "' holds '" + c.text + "'"), c.logged ? 1u : 0u);
    }
}

} // namespace
} // namespace kite
