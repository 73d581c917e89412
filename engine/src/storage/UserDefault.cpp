// The key-value store: values in memory, changes pending until `flush` commits them
// through the platform's store (SQLite, or the browser's local storage) in one transaction.
#include "kite/UserDefault.h"

#include "kite/FileUtils.h"
#include "kite/Log.h"
#include "storage/NumberText.h"
#include "storage/UserDefaultStore.h"

namespace kite {

namespace {

// Serves typed reads and writes from an in-memory map of text, created and loaded on the first
// getInstance. Setters and deletes change m_values and note the same change in m_pending; flush
// hands the pending map to the store and clears it after a successful commit. While the store is
// not open, each flush with pending changes tries to open it again. What happens then depends on
// m_loaded: before a first load, stored values win over changes made meanwhile; after it, memory
// wins.
UserDefault* s_instance = nullptr;

std::optional<bool> parseBool(std::string_view text) {
    // Just the two spellings setBoolForKey writes; '1' or 'True' reads as not a boolean.
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    return std::nullopt;
}

std::optional<std::string> parseString(std::string_view text) {
    return std::string(text);
}

// A retry comes at a save, on the game's thread: a lock that outlasted the launch's wait
// is given a short one, and the next save tries again.
constexpr int kRetryBusyTimeoutMs = 100;

// Opens the store for writing, moving a damaged one aside; the stored rows go to `rows`.
UserDefaultStore::OpenResult openStore(UserDefaultStore& store, const std::string& path,
                                       std::map<std::string, std::string>& rows,
                                       int busyTimeoutMs = kRetryBusyTimeoutMs) {
    UserDefaultStore::OpenResult result =
        store.open(path, rows, UserDefaultStore::Mode::READ_WRITE, busyTimeoutMs);
    // Other failures may pass, such as a lock, so the file stays where it is.
    if (result.status != UserDefaultStore::Status::DAMAGED)
        return result;
    FileResult<std::string> moved = UserDefaultStore::moveAside(path);
    if (!moved.ok())
        return {UserDefaultStore::Status::UNAVAILABLE,
                "damaged (" + result.reason + ") and could not be moved aside (" + moved.error + ")"};
    log("UserDefault: store '%s' is damaged (%s); moved it to '%s' and started a fresh store", path.c_str(),
        result.reason.c_str(), moved.value.c_str());
    return store.open(path, rows, UserDefaultStore::Mode::READ_WRITE, busyTimeoutMs);
}

} // namespace

UserDefault* UserDefault::getInstance() {
    if (!s_instance) {
        s_instance = new UserDefault();
        s_instance->open();
    }
    return s_instance;
}

void UserDefault::destroyInstance() {
    // Pending changes are not committed here; a caller who wants them saved flushes first.
    delete s_instance;
    s_instance = nullptr;
}

std::string UserDefault::getStorePath() {
    // No separator is added, so the writable path has to end with one.
    return FileUtils::getInstance()->getWritablePath() + UserDefaultStore::kFileName;
}

UserDefault::UserDefault() : m_store(std::make_unique<UserDefaultStore>()) {}

UserDefault::~UserDefault() = default;

void UserDefault::open() {
    m_path = getStorePath();
    std::map<std::string, std::string> rows;
    UserDefaultStore::OpenResult result =
        openStore(*m_store, m_path, rows, UserDefaultStore::kLaunchBusyTimeoutMs);
    if (result.status == UserDefaultStore::Status::OK) {
        m_values = std::move(rows);
        m_loaded = true;
        return;
    }
    // Remembered so that a retry failing for the same reason is not logged again by
    // reportOpenFailure.
    m_lastOpenError = result.reason;
    // A store that only refuses writes (read-only, full disk) can still give the session
    // its saved values; a locked one would only make the launch wait a second time.
    UserDefaultStore reader;
    // reader is local and goes away when open returns, so m_store stays closed and the next flush
    // with changes tries again for write access.
    if (!result.busy &&
        reader.open(m_path, rows, UserDefaultStore::Mode::READ_ONLY).status == UserDefaultStore::Status::OK) {
        m_values = std::move(rows);
        m_loaded = true;
        log("UserDefault: cannot open store '%s' for writing (%s); read its values, changes stay pending "
            "and every flush retries",
            m_path.c_str(), result.reason.c_str());
        return;
    }
    log("UserDefault: cannot open store '%s' (%s); left it untouched, values start empty in memory and "
        "every flush retries",
        m_path.c_str(), result.reason.c_str());
}

void UserDefault::reportOpenFailure(const std::string& reason) {
    if (reason == m_lastOpenError)
        return;
    m_lastOpenError = reason;
    log("UserDefault: cannot open store '%s' (%s); changes stay pending", m_path.c_str(), reason.c_str());
}

bool UserDefault::retryLoad() {
    if (m_loaded)
        return true;
    std::map<std::string, std::string> rows;
    UserDefaultStore::OpenResult result = openStore(*m_store, m_path, rows);
    if (result.status != UserDefaultStore::Status::OK) {
        reportOpenFailure(result.reason);
        return false;
    }
    m_lastOpenError.clear();
    size_t superseded = 0;
    for (auto& [key, text] : rows) {
        auto pending = m_pending.find(key);
        if (pending != m_pending.end()) {
            // Counts the changes really lost: a pending delete or a different text adds 1, the
            // same text adds 0. With 'lang' stored as 'en', a pending 'fr' is dropped and counted;
            // a pending key that the store lacks stays pending and is saved.
            superseded += !pending->second || *pending->second != text;
            m_pending.erase(pending);
        }
        m_reportedKeys.erase(key);
        m_values[key] = text;
    }
    m_loaded = true;
    log("UserDefault: store '%s' could be read now (%zu values); the stored values replaced %zu changes made "
        "before",
        m_path.c_str(), rows.size(), superseded);
    return true;
}

template <class T, class Parse>
std::optional<T> UserDefault::parsedValue(const std::string& key, Parse parse, const char* kind) const {
    auto found = m_values.find(key);
    if (found == m_values.end())
        return std::nullopt;
    std::optional<T> value = parse(found->second);
    // insert reports true just the first time, so a bad value is logged once per key, whichever
    // type is asked for, until the key is changed or deleted.
    if (!value && m_reportedKeys.insert(key).second)
        log("UserDefault: key '%s' holds '%s', which is not %s; using the default", key.c_str(),
            found->second.c_str(), kind);
    return value;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    // Parsing is strict: '12' gives 12, while '1.5', '12 ' and, with a 32-bit int, '3000000000'
    // give the default.
    return parsedValue<int>(key, numbertext::parseInt, "an integer").value_or(defaultValue);
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    return parsedValue<bool>(key, parseBool, "a boolean").value_or(defaultValue);
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    return parsedValue<std::string>(key, parseString, "a string").value_or(defaultValue);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    return parsedValue<float>(key, numbertext::parseFloat, "a float").value_or(defaultValue);
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const {
    return parsedValue<double>(key, numbertext::parseDouble, "a number").value_or(defaultValue);
}

bool UserDefault::hasKey(const std::string& key) const {
    return m_values.count(key) != 0;
}

void UserDefault::setText(const std::string& key, std::string text) {
    auto found = m_values.find(key);
    // An unchanged value queues nothing, so setting it again does not cost a transaction at the
    // next flush.
    if (found != m_values.end() && found->second == text)
        return;
    m_reportedKeys.erase(key);
    // Copied here before the move below empties text. This also replaces a pending delete of the
    // key.
    m_pending[key] = text;
    m_values[key] = std::move(text);
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    setText(key, std::to_string(value));
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    setText(key, value ? "true" : "false");
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    setText(key, value);
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    // The text is the shortest that parses back: 0.1f is stored as '0.1' and getFloatForKey
    // returns the same float.
    setText(key, numbertext::formatFloat(value));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    setText(key, numbertext::formatDouble(value));
}

void UserDefault::deleteValueForKey(const std::string& key) {
    if (m_values.erase(key) == 0)
        return;
    m_reportedKeys.erase(key);
    // An empty optional tells commit to delete the row. A key set and deleted between two flushes
    // may have no row; deleting it then does nothing.
    m_pending[key] = std::nullopt;
}

bool UserDefault::flush() {
    if (m_pending.empty())
        return true;
    if (!m_store->isOpen()) {
        // Taken before retryLoad, which sets m_loaded and keeps its rows to itself. The rows here
        // stay empty on that path, so testing m_loaded later would queue every value as if the
        // store had been emptied.
        bool wasLoaded = m_loaded;
        std::map<std::string, std::string> rows;
        UserDefaultStore::OpenResult result;
        if (!wasLoaded)
            result.status =
                retryLoad() ? UserDefaultStore::Status::OK : UserDefaultStore::Status::UNAVAILABLE;
        else if ((result = openStore(*m_store, m_path, rows)).status != UserDefaultStore::Status::OK)
            reportOpenFailure(result.reason);
        if (result.status != UserDefaultStore::Status::OK) {
            log("UserDefault: cannot save the pending changes (%zu) to '%s' (the store is not open); they "
                "stay "
                "pending",
                m_pending.size(), m_path.c_str());
            return false;
        }
        m_lastOpenError.clear();
        // A store emptied since it was read (moved aside, replaced) gets everything in memory.
        if (wasLoaded && rows.empty())
            for (const auto& [key, text] : m_values)
                m_pending.emplace(key, text);
        // Happens when retryLoad found stored values for every pending key and dropped the
        // changes.
        if (m_pending.empty())
            return true;
    }
    // Sends the changes, or everything in memory if the store was emptied: emplace adds the keys
    // not yet pending. With a=1 and b=3 in memory and b pending, both are sent.
    std::string error = m_store->commit(m_pending);
    if (!error.empty()) {
        log("UserDefault: cannot save the pending changes (%zu) to '%s' (%s); they stay pending",
            m_pending.size(), m_path.c_str(), error.c_str());
        // A fresh connection at the next flush: one opened read-only, or on a file that
        // has since been replaced, never becomes writable.
        m_store->close();
        return false;
    }
    m_pending.clear();
    return true;
}

} // namespace kite
