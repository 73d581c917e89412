// The key-value store of saved data, backed by SQLite in the writable path.
// Setters change memory and a pending set; `flush` commits the pending set in one
// transaction, so a crash at any moment leaves either the old or the new values.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace kite {

// SQLite on the desktop, the page's local storage in the browser (storage/UserDefaultStore.h).
#ifdef __EMSCRIPTEN__
class BrowserStore;
using UserDefaultStore = BrowserStore;
#else
class SqliteStore;
using UserDefaultStore = SqliteStore;
#endif

class UserDefault {
public:
    // Opens (or creates) `<writable path>/UserDefault.sqlite` on first use and reads
    // every value into memory. A damaged store is logged and moved aside to
    // `UserDefault.sqlite.damaged-<YYYYMMDD-HHMMSS>` before a fresh one is made. A
    // store that cannot be written (read-only, full disk) is still read; one that
    // cannot be read at all (locked past the busy wait, a folder in its place) is
    // logged and left untouched, and the values start empty in memory (`isLoaded`
    // false). Either way every `flush` retries.
    static UserDefault* getInstance();
    // Closes the store without flushing; pending changes are lost (as in a crash).
    static void destroyInstance();
    // The file the store lives in.
    static std::string getStorePath();

    // Getters read memory, pending changes included. A missing key gives the default;
    // a stored text that is not a valid value of the asked kind (say "abc" or
    // "99999999999" for an integer) gives the default too and is logged once, naming
    // the key.
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    // Only "true" and "false" are booleans.
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    float getFloatForKey(const std::string& key, float defaultValue = 0) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0) const;
    bool hasKey(const std::string& key) const;
    // Every key with its stored text, pending changes included (a replay keeps the profile it
    // started from; `setStringForKey` of each puts it back).
    const std::map<std::string, std::string>& getAllValues() const { return m_values; }

    // Values are stored as text: decimal integers, "true"/"false", and reals in the
    // shortest form that reads back to the same number.
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setStringForKey(const std::string& key, const std::string& value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void deleteValueForKey(const std::string& key);

    // Commits every pending change in one transaction; false (and logged) on failure,
    // in which case the pending changes stay pending and the next flush opens the
    // store anew. True at once when nothing is pending. Before the store has been
    // read, a flush reads it first (see `retryLoad`).
    bool flush();

    // Whether the stored values have been read into memory, at launch or since.
    bool isLoaded() const { return m_loaded; }
    // Changes that have not reached the disk yet.
    bool hasUnsavedChanges() const { return !m_pending.empty(); }
    // When the store has not been read yet, tries to read it now; true once it is read.
    // A stored value wins over a change made before it was read (the change was made
    // without knowing it, and a store that was only locked must never get defaults
    // written over it): that change is dropped from memory and the pending set, and
    // logged. Callers that can merge such changes read their values before calling
    // and merge after.
    bool retryLoad();

private:
    UserDefault();
    ~UserDefault();
    void open();
    // Logs a failed open unless it failed the same way last time (a retry at every save).
    void reportOpenFailure(const std::string& reason);
    void setText(const std::string& key, std::string text);
    // The stored text of `key` parsed by `parse`; nullopt when the key is missing or
    // the text is not of that kind (logged once per key).
    template <class T, class Parse>
    std::optional<T> parsedValue(const std::string& key, Parse parse, const char* kind) const;

    std::string m_path;
    std::unique_ptr<UserDefaultStore> m_store;
    std::map<std::string, std::string> m_values; // Everything, as stored text.
    std::map<std::string, std::optional<std::string>>
        m_pending;                                // Changed since the last flush; nullopt: deleted.
    mutable std::set<std::string> m_reportedKeys; // Keys whose bad text was logged.
    bool m_loaded = false;
    std::string m_lastOpenError; // Logged once until it changes, so retries do not flood the log.
};

} // namespace kite
