// The key-value store: values in memory, changes pending until `flush` commits them
// through SqliteStore in one transaction.
#include "kite/UserDefault.h"

#include "kite/FileUtils.h"
#include "kite/Log.h"
#include "storage/NumberText.h"
#include "storage/SqliteStore.h"

namespace kite {

namespace {

UserDefault* s_instance = nullptr;

std::optional<bool> parseBool(std::string_view text) {
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    return std::nullopt;
}

std::optional<std::string> parseString(std::string_view text) {
    return std::string(text);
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
    delete s_instance;
    s_instance = nullptr;
}

std::string UserDefault::getStorePath() {
    return FileUtils::getInstance()->getWritablePath() + "UserDefault.sqlite";
}

UserDefault::UserDefault() : m_store(std::make_unique<SqliteStore>()) {}

UserDefault::~UserDefault() = default;

void UserDefault::open() {
    m_path = getStorePath();
    const std::string& path = m_path;
    SqliteStore::OpenResult result = m_store->open(path, m_values);
    if (result.status == SqliteStore::Status::DAMAGED) {
        FileResult<std::string> moved = SqliteStore::moveAside(path);
        if (!moved.ok()) {
            log("UserDefault: store '%s' is damaged (%s) and could not be moved aside (%s); nothing will be "
                "saved",
                path.c_str(), result.reason.c_str(), moved.error.c_str());
            return;
        }
        log("UserDefault: store '%s' is damaged (%s); moved it to '%s' and started a fresh store",
            path.c_str(), result.reason.c_str(), moved.value.c_str());
        result = m_store->open(path, m_values);
    }
    if (result.status != SqliteStore::Status::OK)
        log("UserDefault: cannot open store '%s' (%s); nothing will be saved", path.c_str(),
            result.reason.c_str());
}

template <class T, class Parse>
std::optional<T> UserDefault::parsedValue(const std::string& key, Parse parse, const char* kind) const {
    auto found = m_values.find(key);
    if (found == m_values.end())
        return std::nullopt;
    std::optional<T> value = parse(found->second);
    if (!value && m_reportedKeys.insert(key).second)
        log("UserDefault: key '%s' holds '%s', which is not %s; using the default", key.c_str(),
            found->second.c_str(), kind);
    return value;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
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
    if (found != m_values.end() && found->second == text)
        return;
    m_reportedKeys.erase(key);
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
    setText(key, numbertext::formatFloat(value));
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    setText(key, numbertext::formatDouble(value));
}

void UserDefault::deleteValueForKey(const std::string& key) {
    if (m_values.erase(key) == 0)
        return;
    m_reportedKeys.erase(key);
    m_pending[key] = std::nullopt;
}

bool UserDefault::flush() {
    if (m_pending.empty())
        return true;
    std::string error = m_store->commit(m_pending);
    if (!error.empty()) {
        log("UserDefault: cannot save the pending changes (%zu) to '%s' (%s); they stay pending",
            m_pending.size(), m_path.c_str(), error.c_str());
        return false;
    }
    m_pending.clear();
    return true;
}

} // namespace kite
