// Tables: reading config/*.json into the tables, the parameters and the name lists.
//
// Failure handling: the packaged tables are expected complete, but a broken file must never
// make the game read an undefined value or run on a silently wrong one. Every problem is
// logged once, naming the file, the 1-based record number and the key:
// - a missing or unreadable file, and a file that is not valid JSON (with RapidJSON's message
//   and offset), is an error; the file's table stays empty;
// - a missing or mistyped key is an error; the field keeps its zero value;
// - a record whose gate key (its last key) is missing or mistyped is skipped, as the tables'
//   rule says; this is logged and listed (`getSkippedRecords`) but is not an error;
// - the parameters and the name lists, which are one object each, are an error when their
//   gate key fails, and so is a quest or sign-in table of the wrong length.
// A load call returns false when it found an error; the launch then stops with the messages.
#include "data/Tables.h"

#include "data/ConfigSchemas.h"
#include "data/ConfigTables.h"
#include "data/PlayerProfile.h"
#include "data/SignIn.h"

#include "kite/FileUtils.h"

#include <rapidjson/error/en.h>

#include <algorithm>
#include <iterator>

namespace {

const char* const kParameterFile = "config/Parameter.json";
const char* const kRankNameFile = "config/RankName.json";

// "config/Bullet.json" -> "Bullet".
std::string fileStem(const std::string& fileName) {
    size_t slash = fileName.find_last_of('/');
    std::string stem = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    size_t dot = stem.find_last_of('.');
    return dot == std::string::npos ? stem : stem.substr(0, dot);
}

} // namespace

bool Tables::parseConfigFile(const std::string& fileName, rapidjson::Document& document) {
    ConfigRecordReader fileReader(fileName, m_scale, m_report);
    kite::FileResult<std::string> text = kite::FileUtils::getInstance()->readString(fileName);
    if (!text.ok()) {
        fileReader.fail("cannot be read: " + text.error);
        return false;
    }
    document.Parse(text.value.c_str(), text.value.size());
    if (document.HasParseError()) {
        fileReader.fail("JSON parse error at offset " + std::to_string(document.GetErrorOffset()) + ": " +
                        rapidjson::GetParseError_En(document.GetParseError()));
        return false;
    }
    if (!document.IsObject()) {
        fileReader.fail("the document is not a JSON object");
        return false;
    }
    return true;
}

void Tables::recordCount(const std::string& fileName, int count) {
    std::string stem = fileStem(fileName);
    for (auto& entry : m_recordCounts) {
        if (entry.first == stem) {
            entry.second = count;
            return;
        }
    }
    m_recordCounts.emplace_back(stem, count);
}

bool Tables::readFile(const std::string& fileName, bool gateFailureIsError, const FileBody& body) {
    size_t errorsBefore = m_report.errors.size();
    rapidjson::MemoryPoolAllocator<> allocator(1024);
    rapidjson::Document document(&allocator);
    int taken = 0;
    if (parseConfigFile(fileName, document)) {
        ConfigRecordReader fileReader(fileName, m_scale, m_report);
        fileReader.setGateFailureIsError(gateFailureIsError);
        taken = body(document, fileReader);
    }
    recordCount(fileName, taken);
    return m_report.errors.size() == errorsBefore;
}

bool Tables::loadFile(const Reader& reader, const std::string& fileName, const char* rootKey) {
    return readFile(
        fileName, false, [&](const rapidjson::Document& document, ConfigRecordReader& fileReader) {
            int appended = 0;
            auto root = document.FindMember(rootKey);
            if (root == document.MemberEnd() || !root->value.IsArray()) {
                fileReader.fail(std::string("the root key \"") + rootKey + "\" is missing or not an array");
                return appended;
            }
            m_recordReader = &fileReader;
            int number = 0;
            for (const auto& record : root->value.GetArray()) {
                m_recordNumber = ++number;
                if (!record.IsObject()) {
                    fileReader.fail("record " + std::to_string(number) + " is not a JSON object");
                    continue;
                }
                if (reader(record))
                    ++appended;
            }
            m_recordReader = nullptr;
            return appended;
        });
}

bool Tables::readPara(const rapidjson::Value& object) {
    std::vector<Para> read;
    if (!appendRecord(object, ConfigSchemas::para(), read))
        return false;
    m_para = read.front();
    return true;
}

bool Tables::loadPara() {
    return readFile(kParameterFile, true,
                    [this](const rapidjson::Document& document, ConfigRecordReader& fileReader) {
                        return readParaDocument(document, fileReader);
                    });
}

int Tables::readParaDocument(const rapidjson::Document& document, ConfigRecordReader& fileReader) {
    bool copied = false;
    auto root = document.FindMember("InitPara");
    if (root == document.MemberEnd() || !root->value.IsObject()) {
        fileReader.fail("the root key \"InitPara\" is missing or not an object");
    } else {
        m_recordReader = &fileReader;
        m_recordNumber = 1;
        copied = readPara(root->value);
        m_recordReader = nullptr;
    }
    // The upgrade tables are indexed by level 1 to 6; a short list would silently read zeros.
    const std::pair<const char*, const std::vector<int>*> levelLists[] = {
        {"gold_per_level", &m_para.gold_per_level},
        {"power_per_level", &m_para.power_per_level},
        {"wing_per_level", &m_para.wing_per_level},
        {"shield_per_level", &m_para.shield_per_level},
        {"bomb_per_level", &m_para.bomb_per_level},
        {"crazy_per_level", &m_para.crazy_per_level},
        {"strong_gold_per_level", &m_para.strong_gold_per_level}};
    for (const auto& list : levelLists) {
        if (copied && list.second->size() != static_cast<size_t>(kStrongMaxLevel))
            fileReader.fail(std::string("key \"") + list.first + "\" holds " +
                            std::to_string(list.second->size()) + " values, 6 expected (levels 1 to 6)");
    }
    return copied ? 1 : 0;
}

bool Tables::loadRankNames() {
    return readFile(kRankNameFile, true,
                    [this](const rapidjson::Document& document, ConfigRecordReader& fileReader) {
                        return readRankNameDocument(document, fileReader);
                    });
}

int Tables::readRankNameDocument(const rapidjson::Document& document, ConfigRecordReader& fileReader) {
    int names = 0;
    RankName read;
    const std::pair<const char*, std::vector<std::string>*> lists[] = {{"last_name", &read.last_name},
                                                                       {"boy_double", &read.boy_double},
                                                                       {"boy_single", &read.boy_single},
                                                                       {"girl_double", &read.girl_double},
                                                                       {"girl_single", &read.girl_single}};
    bool gateRead = false;
    for (size_t i = 0; i < std::size(lists); ++i) {
        bool isGate = i + 1 == std::size(lists);
        ConfigReadStatus status =
            ConfigRecordReader::readStringList(document, lists[i].first, *lists[i].second);
        fileReader.report(status, 0, lists[i].first, ConfigFieldKind::StringList, isGate);
        if (isGate)
            gateRead = status == ConfigReadStatus::Ok;
        if (status == ConfigReadStatus::Ok && lists[i].second->empty())
            fileReader.fail(std::string("key \"") + lists[i].first + "\" holds no names");
        names += static_cast<int>(lists[i].second->size());
    }
    if (gateRead)
        m_rankName = read;
    else
        names = 0;
    return names;
}

void Tables::checkSizes(const std::vector<std::string>& failedFiles) {
    const struct {
        const char* fileName;
        size_t size;
        size_t expected;
        const char* what;
    } sizes[] = {{"config/Quest.json", g_questAttributes.size(),
                  static_cast<size_t>(PlayerProfile::kQuestCount), "quests"},
                 {"config/Sign.json", g_signAttributes.size(), static_cast<size_t>(SignIn::kSignDays),
                  "sign-in days"}};
    for (const auto& table : sizes) {
        // A file that failed to load has been reported already.
        if (table.size == table.expected ||
            std::find(failedFiles.begin(), failedFiles.end(), table.fileName) != failedFiles.end())
            continue;
        ConfigRecordReader fileReader(table.fileName, m_scale, m_report);
        fileReader.fail("holds " + std::to_string(table.size) + " " + table.what + ", " +
                        std::to_string(table.expected) + " expected");
    }
}
