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

class SqliteStore;

class UserDefault {
public:
    // Opens (or creates) `<writable path>/UserDefault.sqlite` on first use and reads
    // every value into memory. A damaged store is logged and moved aside to
    // `UserDefault.sqlite.damaged-<YYYYMMDD-HHMMSS>` before a fresh one is made; a
    // store that cannot be opened at all is logged and the values live in memory only
    // (every `flush` then fails).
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

    // Values are stored as text: decimal integers, "true"/"false", and reals in the
    // shortest form that reads back to the same number.
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setStringForKey(const std::string& key, const std::string& value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void deleteValueForKey(const std::string& key);

    // Commits every pending change in one transaction; false (and logged) on failure,
    // in which case the pending changes stay pending. True at once when nothing is
    // pending.
    bool flush();

private:
    UserDefault();
    ~UserDefault();
    void open();
    void setText(const std::string& key, std::string text);
    // The stored text of `key` parsed by `parse`; nullopt when the key is missing or
    // the text is not of that kind (logged once per key).
    template <class T, class Parse>
    std::optional<T> parsedValue(const std::string& key, Parse parse, const char* kind) const;

    std::string m_path;
    std::unique_ptr<SqliteStore> m_store;
    std::map<std::string, std::string> m_values; // Everything, as stored text.
    std::map<std::string, std::optional<std::string>>
        m_pending;                                // Changed since the last flush; nullopt: deleted.
    mutable std::set<std::string> m_reportedKeys; // Keys whose bad text was logged.
};

} // namespace kite
