// The browser build's side of UserDefault: the whole store as one item of the page's local
// storage, named after the store's path. An item is replaced in one step, so a save that
// returned survives the tab closing at any moment, and the old profile stays whole until
// then. The item carries a checksum: a damaged one is found at open and moved aside.
// Same interface as SqliteStore, which UserDefault uses on the desktop.
#pragma once

#include "kite/FileUtils.h"

#include <map>
#include <optional>
#include <string>

namespace kite {

class BrowserStore {
public:
    enum class Status { OK, DAMAGED, UNAVAILABLE };
    struct OpenResult {
        Status status = Status::OK;
        std::string reason;
        bool busy = false; // Never: a page's storage has no locks to wait for.
    };
    enum class Mode { READ_WRITE, READ_ONLY };
    using Changes = std::map<std::string, std::optional<std::string>>; // nullopt: delete the key.
    static constexpr int kLaunchBusyTimeoutMs = 0;
    static constexpr const char* kFileName = "UserDefault.store";

    // Reads the stored item into `rows`; a missing item is an empty store. Not OK leaves
    // it closed. `busyTimeoutMs` is accepted for SqliteStore's sake and unused.
    OpenResult open(const std::string& path, std::map<std::string, std::string>& rows,
                    Mode mode = Mode::READ_WRITE, int busyTimeoutMs = kLaunchBusyTimeoutMs);
    bool isOpen() const { return m_open; }
    void close();

    // Writes the rows with `changes` applied as the new item, in one step. Empty on
    // success, else why (a full or refused storage); the stored item is then unchanged.
    std::string commit(const Changes& changes);

    // Moves the item to `<path>.damaged-<YYYYMMDD-HHMMSS>` (never over another item).
    static FileResult<std::string> moveAside(const std::string& path);

    // The item's text for `rows`, and back; exposed for the format's tests.
    static std::string encode(const std::map<std::string, std::string>& rows);
    static OpenResult decode(const std::string& text, std::map<std::string, std::string>& rows);

private:
    std::string m_path;
    std::map<std::string, std::string> m_rows; // What the stored item holds.
    bool m_open = false;
};

} // namespace kite
