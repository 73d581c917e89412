// SQLite access for the key-value store: rollback journal with full sync, so a
// committed transaction survives a crash and an interrupted one is rolled back on
// the next open.
#include "storage/SqliteStore.h"

#include "storage/AsideName.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace kite {

namespace {

// Loads a two-column text table into a map and writes batches of changes back to it. An open runs
// in a fixed order: header bytes, connection, integrity, schema, rows; the first step that is not
// OK ends it with no rows and no connection. The private steps share m_db and m_mode and sort
// SQLite's result codes through failure. A commit needs the connection of a successful open, while
// moveAside works on file names alone.
constexpr const char* kCreateTable = "CREATE TABLE data (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)";
// SQLite finds these companions by the database's name plus the suffix, so they have to be renamed
// together with it.
constexpr const char* kJournalSuffixes[] = {"-journal", "-wal", "-shm"};

// A prepared statement, finalized when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        m_code = sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr);
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool prepared() const { return m_code == SQLITE_OK; }
    int prepareCode() const { return m_code; }
    sqlite3_stmt* get() const { return m_statement; }

private:
    sqlite3_stmt* m_statement = nullptr;
    int m_code = SQLITE_OK;
};

std::string columnText(sqlite3_stmt* statement, int column) {
    // The size is asked for after the text, because sqlite3_column_text may convert the value and
    // change its length. Using it keeps zero bytes inside the text. NULL becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

bool bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) ==
           SQLITE_OK;
}

bool pathExists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

bool nameIsFree(const std::string& path) {
    if (pathExists(path))
        return false;
    // A free name needs free companion names too, or renaming a journal could replace an older
    // one.
    for (const char* suffix : kJournalSuffixes)
        if (pathExists(path + suffix))
            return false;
    return true;
}

// The integrity report can run to many lines under a "*** in database main ***"
// heading; the first problem is enough for the log.
std::string firstProblem(const std::string& report) {
    size_t start = 0;
    while (start < report.size()) {
        size_t end = report.find('\n', start);
        std::string line = report.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // With '*** in database main ***', 'Page 3: never used' and 'Page 4: never used' on three
        // lines, the first is skipped and the result is 'Page 3: never used ...'; the dots mark
        // that the report went on.
        if (!line.empty() && line.rfind("***", 0) != 0)
            return end == std::string::npos ? line : line + " ...";
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return report;
}

// Checked before SQLite sees the file: given a file that is not a database, SQLite
// would still take a `-wal` beside it for its own log and empty it, losing what the
// damaged store left. Missing, empty and unreadable files pass (SQLite reports those).
bool hasDatabaseHeader(const std::string& path) {
    static const char kHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                     'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return true;
    char header[sizeof(kHeader)];
    size_t count = std::fread(header, 1, sizeof(header), file);
    std::fclose(file);
    // A file of 1 to 15 bytes fails, since it cannot hold the whole 16-byte header.
    return count == 0 || (count == sizeof(header) && std::memcmp(header, kHeader, sizeof(kHeader)) == 0);
}

struct Column {
    std::string name;
    std::string type;
    bool primaryKey = false;
};

bool sameColumns(const std::vector<Column>& actual) {
    auto matches = [](const Column& column, const char* name, bool primaryKey) {
        // SQLite keeps the type as it was written in CREATE TABLE, so 'text' has to match too. The
        // order of the columns counts; NOT NULL is not compared.
        return column.name == name && strcasecmp(column.type.c_str(), "TEXT") == 0 &&
               column.primaryKey == primaryKey;
    };
    return actual.size() == 2 && matches(actual[0], "key", true) && matches(actual[1], "value", false);
}

std::string describeColumns(const std::vector<Column>& columns) {
    std::string text;
    for (const Column& column : columns)
        text += (text.empty() ? "" : ", ") + column.name + (column.type.empty() ? "" : " " + column.type) +
                (column.primaryKey ? " PRIMARY KEY" : "");
    return text;
}

} // namespace

SqliteStore::OpenResult SqliteStore::open(const std::string& path, std::map<std::string, std::string>& rows,
                                          Mode mode, int busyTimeoutMs) {
    close();
    rows.clear();
    m_mode = mode;
    if (!hasDatabaseHeader(path))
        return {Status::DAMAGED, "file is not a database"};
    int flags = mode == Mode::READ_ONLY ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int code = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
    OpenResult result;
    // sqlite3_open_v2 usually hands back a handle even when it fails; it carries the message and
    // still has to be closed, which happens below.
    if (code != SQLITE_OK)
        result = {Status::UNAVAILABLE, m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code)};
    else {
        sqlite3_busy_timeout(m_db, busyTimeoutMs);
        result = check();
    }
    if (result.status == Status::OK)
        result = prepareSchema();
    // prepareSchema reports OK with m_db null for an empty database opened read-only.
    if (result.status == Status::OK && m_db)
        result = readRows(rows);
    if (result.status != Status::OK) {
        rows.clear();
        close();
    }
    return result;
}

void SqliteStore::close() {
    // The _v2 form tolerates statements that are still alive: prepareSchema closes while its two
    // are in scope, and the connection goes away when they are finalized.
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

SqliteStore::OpenResult SqliteStore::check() {
    // The first read of the file: garbage fails here as "not a database", and a hot
    // journal left by a crash is rolled back here.
    if (!execute("SELECT count(*) FROM sqlite_master"))
        return failure(sqlite3_errcode(m_db));
    Statement integrity(m_db, "PRAGMA integrity_check");
    if (!integrity.prepared())
        return failure(integrity.prepareCode());
    int code = sqlite3_step(integrity.get());
    if (code != SQLITE_ROW)
        return failure(code);
    std::string verdict = columnText(integrity.get(), 0);
    if (verdict != "ok")
        return {Status::DAMAGED, "integrity check failed: " + firstProblem(verdict)};
    return {};
}

SqliteStore::OpenResult SqliteStore::prepareSchema() {
    // Both settings are skipped for a read-only connection, as switching the journal mode may
    // write to the file. synchronous belongs to the connection, so it is set at every writable
    // open.
    if (m_mode == Mode::READ_WRITE &&
        (!execute("PRAGMA journal_mode=DELETE") || !execute("PRAGMA synchronous=FULL")))
        return failure(sqlite3_errcode(m_db));
    Statement info(m_db, "PRAGMA table_info(data)");
    if (!info.prepared())
        return failure(info.prepareCode());
    std::vector<Column> columns;
    int code;
    // In table_info, column 1 is the name, 2 the type and 5 the position in the primary key, 0 for
    // none. A missing table gives no rows rather than an error.
    while ((code = sqlite3_step(info.get())) == SQLITE_ROW)
        columns.push_back(
            {columnText(info.get(), 1), columnText(info.get(), 2), sqlite3_column_int(info.get(), 5) != 0});
    if (code != SQLITE_DONE)
        return failure(code);
    if (!columns.empty())
        return sameColumns(columns) ? OpenResult{}
                                    : OpenResult{Status::DAMAGED, "wrong schema: table 'data' has columns (" +
                                                                      describeColumns(columns) + ")"};

    // Without 'data', another table or view means the file holds something else; only a database
    // with neither is taken as new.
    Statement others(m_db, "SELECT name FROM sqlite_master WHERE type IN ('table', 'view') LIMIT 1");
    if (!others.prepared())
        return failure(others.prepareCode());
    code = sqlite3_step(others.get());
    if (code == SQLITE_ROW)
        return {Status::DAMAGED,
                "wrong schema: no table 'data' but a table '" + columnText(others.get(), 0) + "'"};
    if (code != SQLITE_DONE)
        return failure(code);
    if (m_mode == Mode::READ_ONLY) {
        // Nothing saved yet; there are no rows to read.
        close();
        return {};
    }
    return execute(kCreateTable) ? OpenResult{} : failure(sqlite3_errcode(m_db));
}

SqliteStore::OpenResult SqliteStore::readRows(std::map<std::string, std::string>& rows) {
    // sameColumns lets a nullable value column through, so rows without a value are left out here.
    Statement select(m_db, "SELECT key, value FROM data WHERE value IS NOT NULL");
    if (!select.prepared())
        return failure(select.prepareCode());
    int code;
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW)
        rows[columnText(select.get(), 0)] = columnText(select.get(), 1);
    return code == SQLITE_DONE ? OpenResult{} : failure(code);
}

SqliteStore::OpenResult SqliteStore::failure(int code) const {
    // The low byte is the primary code: SQLITE_IOERR_READ is 266, and 266 & 0xff is 10,
    // SQLITE_IOERR, hence UNAVAILABLE. Just a corrupt file or a non-database counts as damaged,
    // because that status leads to the file being moved.
    int primary = code & 0xff;
    bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    return {damaged ? Status::DAMAGED : Status::UNAVAILABLE,
            m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code),
            primary == SQLITE_BUSY || primary == SQLITE_LOCKED};
}

bool SqliteStore::execute(const char* sql) {
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string SqliteStore::commit(const Changes& changes) {
    if (!m_db)
        return "the store is not open";
    // Takes the write lock at once, so waiting for another connection happens here and not halfway
    // through the changes.
    if (!execute("BEGIN IMMEDIATE"))
        return sqlite3_errmsg(m_db);
    std::string error;
    {
        // The enclosing block finalizes both statements before COMMIT or ROLLBACK runs.
        Statement upsert(m_db, "INSERT OR REPLACE INTO data (key, value) VALUES (?1, ?2)");
        Statement remove(m_db, "DELETE FROM data WHERE key = ?1");
        if (!upsert.prepared() || !remove.prepared())
            error = sqlite3_errmsg(m_db);
        for (auto change = changes.begin(); error.empty() && change != changes.end(); ++change) {
            sqlite3_stmt* statement = change->second ? upsert.get() : remove.get();
            bool bound = bindText(statement, 1, change->first) &&
                         (!change->second || bindText(statement, 2, *change->second));
            if (!bound || sqlite3_step(statement) != SQLITE_DONE)
                error = "key '" + change->first + "': " + sqlite3_errmsg(m_db);
            // A statement must be reset before it can be bound again for the next change.
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
    }
    if (error.empty() && !execute("COMMIT"))
        error = sqlite3_errmsg(m_db);
    // Some errors, such as a full disk, can make SQLite roll back by itself; autocommit is then on
    // again and a ROLLBACK would fail. The message is already in error, as ROLLBACK replaces the
    // connection's own.
    if (!error.empty() && !sqlite3_get_autocommit(m_db))
        execute("ROLLBACK");
    return error;
}

FileResult<std::string> SqliteStore::moveAside(const std::string& path) {
    FileResult<std::string> result;
    result.value = asideName(path, nameIsFree);
    // The database goes first: if this fails, nothing has been renamed.
    if (std::rename(path.c_str(), result.value.c_str()) != 0) {
        result.error = "cannot rename '" + path + "': " + std::strerror(errno);
        return result;
    }
    for (const char* suffix : kJournalSuffixes) {
        std::string from = path + suffix;
        if (pathExists(from) && std::rename(from.c_str(), (result.value + suffix).c_str()) != 0) {
            result.error = "cannot rename '" + from + "': " + std::strerror(errno);
            return result;
        }
    }
    return result;
}

} // namespace kite
