// The SQLite side of UserDefault: one file holding a table `data (key, value)` of
// text. Opening checks the file (header, integrity, schema) before reading it, and
// changes are applied in one transaction. Only this class sees sqlite3.h.
#pragma once

#include "kite/FileUtils.h"

#include <map>
#include <optional>
#include <string>

struct sqlite3;

namespace kite {

class SqliteStore {
public:
    enum class Status {
        OK,
        DAMAGED,    // Not a database, wrong schema or failed integrity check: move it aside.
        UNAVAILABLE // Could not be opened or read for another reason (permissions, locks, I/O).
    };
    struct OpenResult {
        Status status = Status::OK;
        std::string reason; // Why it is not OK.
        bool busy = false;  // Another connection held a lock past the busy wait.
    };
    enum class Mode { READ_WRITE, READ_ONLY };
    using Changes = std::map<std::string, std::optional<std::string>>; // nullopt: delete the key.
    // Long enough to wait out another process's commit, short enough not to hang a launch.
    static constexpr int kLaunchBusyTimeoutMs = 2000;
    // The store's name in the writable path.
    static constexpr const char* kFileName = "UserDefault.sqlite";

    SqliteStore() = default;
    ~SqliteStore() { close(); }
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Opens or creates the store and reads every row into `rows`. Not OK leaves it closed.
    // READ_ONLY neither creates the file nor changes it: a missing table reads as no rows.
    // `busyTimeoutMs` is how long it waits for another connection's lock, then and at commits.
    OpenResult open(const std::string& path, std::map<std::string, std::string>& rows,
                    Mode mode = Mode::READ_WRITE, int busyTimeoutMs = kLaunchBusyTimeoutMs);
    bool isOpen() const { return m_db != nullptr; }
    void close();

    // Applies every change in one transaction (rolled back on failure). Empty on
    // success, else SQLite's reason.
    std::string commit(const Changes& changes);

    // Renames the store and its journal files to `<path>.damaged-<YYYYMMDD-HHMMSS>`
    // (never over an existing file). The value is the new name of the store.
    static FileResult<std::string> moveAside(const std::string& path);

private:
    OpenResult check();
    OpenResult prepareSchema();
    OpenResult readRows(std::map<std::string, std::string>& rows);
    // The outcome of a failed SQLite call, damaged or not by its result code.
    OpenResult failure(int code) const;
    bool execute(const char* sql);

    sqlite3* m_db = nullptr;
    Mode m_mode = Mode::READ_WRITE;
};

} // namespace kite
