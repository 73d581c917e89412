// Reads the keys of one config record, in order, into a typed record, and reports every
// missing or mistyped key once with the file, the record number and the key.
// Depends on RapidJSON; used by the loader of `DataManager` only.
#pragma once

#include "data/ConfigField.h"
#include "data/ConfigLoadReport.h"

#include <rapidjson/document.h>

#include <string>
#include <vector>

// How the read of one key went.
enum class ConfigReadStatus {
    Ok,
    Missing,
    WrongType,
    OddCount, // A point list with an odd number of integers: read as empty.
};

class ConfigRecordReader {
public:
    ConfigRecordReader(std::string fileName, float scale, ConfigLoadReport& report);

    // Reads record number `recordNumber` (1-based) into `out`. Returns whether the gate key
    // (the last of `fields`) was read; a record whose gate key fails is meant to be skipped,
    // which is logged here. A failure of any other key is an error.
    template <class T>
    bool read(const rapidjson::Value& record, int recordNumber, const ConfigFieldList<T>& fields, T& out);

    // Reports a problem of the file itself (not of one key) as an error.
    void fail(const std::string& message);
    // Reports the outcome of reading one key; record number 0 names no record (top-level keys).
    void report(ConfigReadStatus status, int recordNumber, const char* key, ConfigFieldKind kind,
                bool isGate);
    // Reports every way the key `key` of a record breaks `limits`, each as an error. Reads the
    // values from the JSON, so that scaled keys are checked as written.
    void checkLimits(const rapidjson::Value& record, int recordNumber, const char* key, ConfigFieldKind kind,
                     const ConfigLimits& limits);
    // For files of one object, whose gate key decides whether anything is used at all: a failed
    // gate key is then an error rather than a skipped record.
    void setGateFailureIsError(bool isError) { m_gateFailureIsError = isError; }
    const std::string& getFileName() const { return m_fileName; }

    // The field readers. Each returns `Ok` only when the key is present with the right type;
    // on any other status the output is left untouched.
    static ConfigReadStatus readInt(const rapidjson::Value& record, const char* key, int& out);
    static ConfigReadStatus readString(const rapidjson::Value& record, const char* key, std::string& out);
    static ConfigReadStatus readIntList(const rapidjson::Value& record, const char* key,
                                        std::vector<int>& out);
    static ConfigReadStatus readPoint(const rapidjson::Value& record, const char* key, kite::Vec2& out);
    static ConfigReadStatus readPointList(const rapidjson::Value& record, const char* key,
                                          std::vector<kite::Vec2>& out);
    static ConfigReadStatus readStringList(const rapidjson::Value& object, const char* key,
                                           std::vector<std::string>& out);

    // The loader's names for the same readers, as success flags.
    static bool getAttributeCore(const rapidjson::Value& record, int& out, const char* key);
    static bool getAttributeCore(const rapidjson::Value& record, std::string& out, const char* key);
    static bool getAttributeCore(const rapidjson::Value& record, kite::Vec2& out, const char* key);
    static bool getAttributeArrayCore(const rapidjson::Value& record, std::vector<int>& out, const char* key);
    static bool getAttributeArrayCore(const rapidjson::Value& record, std::vector<kite::Vec2>& out,
                                      const char* key);
    static bool getFileArrayCore(const rapidjson::Value& document, std::vector<std::string>& out,
                                 const char* key);

    // What a key of `kind` must hold, for messages ("an integer", "an array of integers" ...).
    static const char* describe(ConfigFieldKind kind);

private:
    template <class T>
    ConfigReadStatus readField(const rapidjson::Value& record, const ConfigField<T>& field, T& out) const;

    std::string m_fileName;
    float m_scale;
    ConfigLoadReport& m_report;
    bool m_gateFailureIsError = false;
};

template <class T>
ConfigReadStatus ConfigRecordReader::readField(const rapidjson::Value& record, const ConfigField<T>& field,
                                               T& out) const {
    switch (field.kind) {
    case ConfigFieldKind::Int:
        return readInt(record, field.key, out.*field.intMember);
    case ConfigFieldKind::ScaledInt: {
        int raw = 0;
        ConfigReadStatus status = readInt(record, field.key, raw);
        if (status == ConfigReadStatus::Ok)
            out.*field.intMember = static_cast<int>(static_cast<float>(raw) * m_scale);
        return status;
    }
    case ConfigFieldKind::String:
        return readString(record, field.key, out.*field.stringMember);
    case ConfigFieldKind::IntList:
        return readIntList(record, field.key, out.*field.intListMember);
    case ConfigFieldKind::Point:
        return readPoint(record, field.key, out.*field.pointMember);
    case ConfigFieldKind::PointList:
        return readPointList(record, field.key, out.*field.pointListMember);
    case ConfigFieldKind::StringList:
        break;
    }
    return ConfigReadStatus::WrongType;
}

template <class T>
bool ConfigRecordReader::read(const rapidjson::Value& record, int recordNumber,
                              const ConfigFieldList<T>& fields, T& out) {
    bool gateRead = false;
    for (size_t i = 0; i < fields.size(); ++i) {
        bool isGate = i + 1 == fields.size();
        ConfigReadStatus status = readField(record, fields[i], out);
        if (isGate)
            gateRead = status == ConfigReadStatus::Ok;
        report(status, recordNumber, fields[i].key, fields[i].kind, isGate);
        if (status == ConfigReadStatus::Ok && fields[i].limits.any())
            checkLimits(record, recordNumber, fields[i].key, fields[i].kind, fields[i].limits);
    }
    return gateRead;
}
