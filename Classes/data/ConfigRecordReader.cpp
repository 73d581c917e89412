// The field readers and the reporting of bad keys.
#include "data/ConfigRecordReader.h"

#include "kite/Log.h"

#include <utility>

// Reads the keys of one JSON record into typed fields and turns each failure into a line naming
// the file, the record and the key. The static readers only return a status; `read` in the header
// hands every status to `report`, and calls `checkLimits` for a key that was read and has limits.
// A bad key does not end the record: the keys after it are still read, and the last one alone
// decides the result. The `ConfigLoadReport` is held by reference, so it must outlive the reader.
ConfigRecordReader::ConfigRecordReader(std::string fileName, float scale, ConfigLoadReport& report)
    : m_fileName(std::move(fileName)), m_scale(scale), m_report(report) {}

void ConfigRecordReader::fail(const std::string& message) {
    std::string line = m_fileName + ": " + message;
    // The text is passed as an argument, not as the format, since a file name or key may contain a
    // percent sign.
    kite::log("%s", line.c_str());
    m_report.errors.push_back(line);
}

// Both integer kinds share one text because scaling happens after the read; the JSON holds a plain
// integer either way.
const char* ConfigRecordReader::describe(ConfigFieldKind kind) {
    switch (kind) {
    case ConfigFieldKind::Int:
    case ConfigFieldKind::ScaledInt:
        return "an integer";
    case ConfigFieldKind::String:
        return "a string";
    case ConfigFieldKind::IntList:
        return "an array of integers";
    case ConfigFieldKind::Point:
        return "an array of two integers";
    case ConfigFieldKind::PointList:
        return "an array of integers x0, y0, x1, y1 ...";
    case ConfigFieldKind::StringList:
        return "an array of strings";
    }
    // Reached only by a value outside the enumerators; a new kind without its own case would be
    // described this vaguely.
    return "a value";
}

void ConfigRecordReader::report(ConfigReadStatus status, int recordNumber, const char* key,
                                ConfigFieldKind kind, bool isGate) {
    if (status == ConfigReadStatus::Ok)
        return;
    std::string where = m_fileName + ": ";
    if (recordNumber > 0)
        where += "record " + std::to_string(recordNumber) + ": ";
    where += std::string("key \"") + key + "\" ";
    std::string problem;
    if (status == ConfigReadStatus::Missing)
        problem = "is missing";
    else if (status == ConfigReadStatus::OddCount)
        problem = "holds an odd number of integers";
    else
        problem = std::string("is not ") + describe(kind);

    // Must stay ahead of the odd-count branch: a gate key with an odd point list has failed as a
    // gate, and must not end as a mere warning on a record that is being skipped.
    if (isGate) {
        // The gate key decides whether the record exists at all: it is skipped, and the
        // ids of the records after it shift down by one.
        std::string line =
            where + problem + (m_gateFailureIsError ? "; nothing of it is used" : "; the record is skipped");
        kite::log("%s", line.c_str());
        (m_gateFailureIsError ? m_report.errors : m_report.skipped).push_back(line);
        return;
    }
    // Only the log gets this line. Neither list of the report does, so an odd point list does not
    // count as an error.
    if (status == ConfigReadStatus::OddCount) {
        // A defined outcome: the list reads as empty and the record is kept.
        std::string line = where + problem + "; read as an empty list";
        kite::log("warning: %s", line.c_str());
        return;
    }
    std::string line = where + problem;
    kite::log("%s", line.c_str());
    m_report.errors.push_back(line);
}

// Bounds are inclusive. Only integers, scaled integers and integer lists are examined; limits on
// any other kind have no effect. Problems are collected first because one list can yield up to
// three lines: its length, its mismatch with the parallel list, and its first bad value.
void ConfigRecordReader::checkLimits(const rapidjson::Value& record, int recordNumber, const char* key,
                                     ConfigFieldKind kind, const ConfigLimits& limits) {
    std::string where = m_fileName + ": ";
    if (recordNumber > 0)
        where += "record " + std::to_string(recordNumber) + ": ";
    where += std::string("key \"") + key + "\" ";
    std::vector<std::string> problems;
    auto range = [&limits]() {
        return ", outside " + std::to_string(limits.minValue) + " to " + std::to_string(limits.maxValue);
    };
    if (kind == ConfigFieldKind::Int || kind == ConfigFieldKind::ScaledInt) {
        int value = 0;
        // A failed read adds nothing here, since `report` has already named it.
        if (readInt(record, key, value) == ConfigReadStatus::Ok &&
            (value < limits.minValue || value > limits.maxValue))
            problems.push_back("holds " + std::to_string(value) + range());
    } else if (kind == ConfigFieldKind::IntList) {
        std::vector<int> values;
        if (readIntList(record, key, values) == ConfigReadStatus::Ok) {
            const int count = static_cast<int>(values.size());
            if (count < limits.minCount || count > limits.maxCount)
                problems.push_back("holds " + std::to_string(count) + " values, " +
                                   std::to_string(limits.minCount) + " to " +
                                   std::to_string(limits.maxCount) + " expected");
            // The other list is read from the same JSON record, so it does not matter which of the
            // two keys comes first in the schema. If it cannot be read, the comparison is dropped.
            std::vector<int> other;
            if (limits.parallelKey &&
                readIntList(record, limits.parallelKey, other) == ConfigReadStatus::Ok &&
                other.size() != values.size())
                problems.push_back("holds " + std::to_string(count) + " values, one per value of \"" +
                                   limits.parallelKey + "\" (" + std::to_string(other.size()) + ") expected");
            for (size_t i = 0; i < values.size(); ++i) {
                // One line for the first bad element is enough to find the record.
                if (values[i] < limits.minValue || values[i] > limits.maxValue) {
                    // Positions count from 1: the values 5, -1 under limits 0 to 10 give "holds -1
                    // at position 2, outside 0 to 10".
                    problems.push_back("holds " + std::to_string(values[i]) + " at position " +
                                       std::to_string(i + 1) + range());
                    break;
                }
            }
        }
    }
    // A broken limit is an error for the gate key too, but it does not change what `read` returns:
    // the gate only asks whether the key could be read.
    for (const std::string& problem : problems) {
        std::string line = where + problem;
        kite::log("%s", line.c_str());
        m_report.errors.push_back(line);
    }
}

namespace {

// `read` on member `key` of `record`: Missing when there is none, WrongType when `read` refuses
// its value (and then leaves the caller's value alone).
template <class Read>
ConfigReadStatus readMember(const rapidjson::Value& record, const char* key, Read read) {
    // `record` must be a JSON object, as `FindMember` requires. Unlike `operator[]`, it lets a
    // missing key be an ordinary outcome.
    auto it = record.FindMember(key);
    if (it == record.MemberEnd())
        return ConfigReadStatus::Missing;
    return read(it->value) ? ConfigReadStatus::Ok : ConfigReadStatus::WrongType;
}

// Every element of `value` as an integer; false when it is not an array of integers.
bool readIntArray(const rapidjson::Value& value, std::vector<int>& out) {
    if (!value.IsArray())
        return false;
    // Collected apart from `out`, so that a bad element halfway through leaves the caller's list
    // as it was. An empty array succeeds with no numbers.
    std::vector<int> numbers;
    numbers.reserve(value.Size());
    for (const auto& element : value.GetArray()) {
        if (!element.IsInt())
            return false;
        numbers.push_back(element.GetInt());
    }
    out = std::move(numbers);
    return true;
}

} // namespace

ConfigReadStatus ConfigRecordReader::readInt(const rapidjson::Value& record, const char* key, int& out) {
    return readMember(record, key, [&out](const rapidjson::Value& value) {
        // Strict: 2.5, 2.0 and whole numbers beyond the range of int are all refused as the wrong
        // type.
        if (!value.IsInt())
            return false;
        out = value.GetInt();
        return true;
    });
}

ConfigReadStatus ConfigRecordReader::readString(const rapidjson::Value& record, const char* key,
                                                std::string& out) {
    return readMember(record, key, [&out](const rapidjson::Value& value) {
        if (!value.IsString())
            return false;
        // The explicit length keeps a string that contains an escaped null character whole.
        out.assign(value.GetString(), value.GetStringLength());
        return true;
    });
}

// Appends to `out` instead of replacing it: reading [2, 3] into a list holding 1 gives 1, 2, 3.
// Pass an empty list to get the values of this key alone.
ConfigReadStatus ConfigRecordReader::readIntList(const rapidjson::Value& record, const char* key,
                                                 std::vector<int>& out) {
    return readMember(record, key, [&out](const rapidjson::Value& value) {
        std::vector<int> numbers;
        if (!readIntArray(value, numbers))
            return false;
        out.insert(out.end(), numbers.begin(), numbers.end());
        return true;
    });
}

ConfigReadStatus ConfigRecordReader::readPoint(const rapidjson::Value& record, const char* key,
                                               kite::Vec2& out) {
    return readMember(record, key, [&out](const rapidjson::Value& value) {
        std::vector<int> numbers;
        // Exactly two integers make a point; one or three count as the wrong type, not as an odd
        // count.
        if (!readIntArray(value, numbers) || numbers.size() != 2)
            return false;
        out = kite::Vec2(static_cast<float>(numbers[0]), static_cast<float>(numbers[1]));
        return true;
    });
}

// Looks the key up itself because the yes-or-no answer that `readMember` expects cannot express
// `OddCount`. Appends like `readIntList`.
ConfigReadStatus ConfigRecordReader::readPointList(const rapidjson::Value& record, const char* key,
                                                   std::vector<kite::Vec2>& out) {
    auto it = record.FindMember(key);
    if (it == record.MemberEnd())
        return ConfigReadStatus::Missing;
    std::vector<int> numbers;
    if (!readIntArray(it->value, numbers))
        return ConfigReadStatus::WrongType;
    // Tested before anything is appended, so [1, 2, 3] adds no point at all, and the loop below
    // can take `i + 1` without a bounds check.
    if (numbers.size() % 2 != 0)
        return ConfigReadStatus::OddCount;
    for (size_t i = 0; i < numbers.size(); i += 2)
        out.emplace_back(static_cast<float>(numbers[i]), static_cast<float>(numbers[i + 1]));
    return ConfigReadStatus::Ok;
}

// `readField` answers `WrongType` for a string list without coming here, so such a list has to be
// read by calling this directly.
ConfigReadStatus ConfigRecordReader::readStringList(const rapidjson::Value& object, const char* key,
                                                    std::vector<std::string>& out) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd())
        return ConfigReadStatus::Missing;
    if (!it->value.IsArray())
        return ConfigReadStatus::WrongType;
    std::vector<std::string> strings;
    for (const auto& element : it->value.GetArray()) {
        if (!element.IsString())
            return ConfigReadStatus::WrongType;
        strings.emplace_back(element.GetString(), element.GetStringLength());
    }
    out.insert(out.end(), strings.begin(), strings.end());
    return ConfigReadStatus::Ok;
}

// Folds a missing key and a mistyped one into false and reports neither; a caller that needs the
// reason must use the status readers.
bool ConfigRecordReader::getAttributeCore(const rapidjson::Value& record, int& out, const char* key) {
    return readInt(record, key, out) == ConfigReadStatus::Ok;
}

bool ConfigRecordReader::getAttributeCore(const rapidjson::Value& record, std::string& out, const char* key) {
    return readString(record, key, out) == ConfigReadStatus::Ok;
}

bool ConfigRecordReader::getAttributeCore(const rapidjson::Value& record, kite::Vec2& out, const char* key) {
    return readPoint(record, key, out) == ConfigReadStatus::Ok;
}

bool ConfigRecordReader::getAttributeArrayCore(const rapidjson::Value& record, std::vector<int>& out,
                                               const char* key) {
    return readIntList(record, key, out) == ConfigReadStatus::Ok;
}

// False for an odd list as well, which `report` treats as only a warning on an ordinary key.
bool ConfigRecordReader::getAttributeArrayCore(const rapidjson::Value& record, std::vector<kite::Vec2>& out,
                                               const char* key) {
    return readPointList(record, key, out) == ConfigReadStatus::Ok;
}

bool ConfigRecordReader::getFileArrayCore(const rapidjson::Value& document, std::vector<std::string>& out,
                                          const char* key) {
    return readStringList(document, key, out) == ConfigReadStatus::Ok;
}
