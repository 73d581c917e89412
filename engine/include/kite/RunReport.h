// The run report: an ordered JSON object that the host and the game fill at exit
// (`--report FILE`). It holds no wall-clock values, so equal runs give equal reports.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kite {

class RunReport {
public:
    RunReport() = default;
    RunReport(const RunReport&) = delete;
    RunReport& operator=(const RunReport&) = delete;

    // Setting a key again replaces its value in place; keys keep their first order.
    RunReport& set(const std::string& key, long long value);
    RunReport& set(const std::string& key, int value) { return set(key, static_cast<long long>(value)); }
    RunReport& set(const std::string& key, double value);
    RunReport& set(const std::string& key, bool value);
    RunReport& set(const std::string& key, const std::string& value);
    RunReport& set(const std::string& key, const char* value) { return set(key, std::string(value)); }
    // The nested object under `key`, created on first use.
    RunReport& object(const std::string& key);

    // The encoded scalar at `path` ("battle.score": dots step into nested objects), or ""
    // when there is none; a string comes back without its quotes.
    std::string scalarAt(const std::string& path) const;

    std::string toJson(int indent = 2) const;
    // Returns false and fills `error` when the file cannot be written.
    bool writeToFile(const std::string& path, std::string* error) const;

private:
    struct Entry {
        std::string key;
        std::string json;                 // A scalar, already encoded.
        std::unique_ptr<RunReport> child; // Or a nested object.
    };
    Entry& entry(const std::string& key);
    void write(std::string& out, int indent, int depth) const;

    std::vector<Entry> m_entries;
};

} // namespace kite
