// The reading of the config tables: a file's records through its reader, the parameters and
// the name lists, the tables' sizes, and the report of every problem (file, record, key) with
// the records each file gave. It owns what is read besides the global tables: the parameters,
// the name lists, the scale of distances and the report.
#pragma once

#include "data/ConfigField.h"
#include "data/ConfigLoadReport.h"
#include "data/ConfigRecordReader.h"
#include "data/LevelRecords.h"

#include <rapidjson/document.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class Tables {
public:
    // Reads one record object of a table; returns whether its gate key was read.
    using Reader = std::function<bool(const rapidjson::Value& record)>;

    // Each returns false when it collected an error.
    bool loadFile(const Reader& reader, const std::string& fileName, const char* rootKey);
    bool loadPara();
    bool loadRankNames();
    // Reports the quest and sign-in tables of a wrong length, but for files that failed.
    void checkSizes(const std::vector<std::string>& failedFiles);
    // Reads the parameters object; false when its gate key failed.
    bool readPara(const rapidjson::Value& object);

    // Appends `record`, read by `fields`, to `table`; reports under the file being read, or
    // under "(record)" when called on its own.
    template <class T>
    bool appendRecord(const rapidjson::Value& record, const ConfigFieldList<T>& fields,
                      std::vector<T>& table) {
        ConfigRecordReader direct("(record)", m_scale, m_report);
        ConfigRecordReader& reader = m_recordReader ? *m_recordReader : direct;
        T value{};
        if (!reader.read(record, m_recordReader ? m_recordNumber : 1, fields, value))
            return false;
        table.push_back(value);
        return true;
    }

    const ConfigLoadReport& report() const { return m_report; }
    // Table file stem -> records loaded, in load order.
    const std::vector<std::pair<std::string, int>>& recordCounts() const { return m_recordCounts; }
    const Para& para() const { return m_para; }
    const RankName& rankNames() const { return m_rankName; }
    float scale() const { return m_scale; }

private:
    // Reads one document; returns what it took (records or names) for the counts.
    using FileBody = std::function<int(const rapidjson::Document& document, ConfigRecordReader& fileReader)>;
    // Parses `fileName` and, when it is a JSON object, hands it to `body` with a reader that
    // reports under the file; records the count; false when an error was collected.
    bool readFile(const std::string& fileName, bool gateFailureIsError, const FileBody& body);
    // The bodies of the parameters' and the name lists' files; each returns what it took.
    int readParaDocument(const rapidjson::Document& document, ConfigRecordReader& fileReader);
    int readRankNameDocument(const rapidjson::Document& document, ConfigRecordReader& fileReader);
    bool parseConfigFile(const std::string& fileName, rapidjson::Document& document);
    void recordCount(const std::string& fileName, int count);

    float m_scale = 0.5f;
    Para m_para;
    RankName m_rankName;
    ConfigLoadReport m_report;
    std::vector<std::pair<std::string, int>> m_recordCounts;
    ConfigRecordReader* m_recordReader = nullptr; // Set while one file is read.
    int m_recordNumber = 0;
};
