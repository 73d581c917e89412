// Loading of the config tables, the parameters and the name lists from config/*.json.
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
#include "data/DataManager.h"

#include "data/ConfigRecordReader.h"
#include "data/ConfigSchemas.h"

#include "kite/FileUtils.h"

#include <rapidjson/document.h>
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

bool DataManager::parseConfigFile(const std::string& fileName, rapidjson::Document& document) {
    ConfigRecordReader fileReader(fileName, m_configScale, m_configReport);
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

void DataManager::recordCount(const std::string& fileName, int count) {
    std::string stem = fileStem(fileName);
    for (auto& entry : m_recordCounts) {
        if (entry.first == stem) {
            entry.second = count;
            return;
        }
    }
    m_recordCounts.emplace_back(stem, count);
}

std::vector<std::pair<std::string, int>> DataManager::getConfigRecordCounts() const {
    return m_recordCounts;
}

bool DataManager::loadConfigFileCore(RecordReader reader, const std::string& fileName, const char* rootKey) {
    size_t errorsBefore = m_configReport.errors.size();
    rapidjson::MemoryPoolAllocator<> allocator(1024);
    rapidjson::Document document(&allocator);
    int appended = 0;
    if (parseConfigFile(fileName, document)) {
        ConfigRecordReader fileReader(fileName, m_configScale, m_configReport);
        auto root = document.FindMember(rootKey);
        if (root == document.MemberEnd() || !root->value.IsArray()) {
            fileReader.fail(std::string("the root key \"") + rootKey + "\" is missing or not an array");
        } else {
            m_recordReader = &fileReader;
            int number = 0;
            for (const auto& record : root->value.GetArray()) {
                m_recordNumber = ++number;
                if (!record.IsObject()) {
                    fileReader.fail("record " + std::to_string(number) + " is not a JSON object");
                    continue;
                }
                if ((this->*reader)(record))
                    ++appended;
            }
            m_recordReader = nullptr;
        }
    }
    recordCount(fileName, appended);
    return m_configReport.errors.size() == errorsBefore;
}

template <class T>
bool DataManager::appendRecord(const rapidjson::Value& record, const ConfigFieldList<T>& fields,
                               std::vector<T>& table) {
    // A reader called on its own (not through a file) still reports, naming no file.
    ConfigRecordReader direct("(record)", m_configScale, m_configReport);
    ConfigRecordReader& reader = m_recordReader ? *m_recordReader : direct;
    T value{};
    if (!reader.read(record, m_recordReader ? m_recordNumber : 1, fields, value))
        return false;
    table.push_back(value);
    return true;
}

bool DataManager::getBulletAttr(const rapidjson::Value& record) {
    return appendRecord(record, ConfigSchemas::bullet(), g_bulletAttributes);
}

bool DataManager::getBulletForm_Line_Attr(const rapidjson::Value& record) {
    return appendRecord(record, ConfigSchemas::bulletFormLine(), g_bulletForm_Line);
}

bool DataManager::getBulletFormationAttr(const rapidjson::Value& record) {
    return appendRecord(record, ConfigSchemas::bulletFormation(), g_bulletFormation);
}

bool DataManager::getEnemyPlaneAttr(const rapidjson::Value& record) {
    return appendRecord(record, ConfigSchemas::enemyPlane(), g_planeAttributes);
}

bool DataManager::getBulletForm_Sector_Attr(const rapidjson::Value& record) {
    return appendRecord(record, ConfigSchemas::bulletFormSector(), g_bulletForm_Sector);
}

bool DataManager::getBulletForm_Triangle_Attr(const rapidjson::Value& record) {
    return appendRecord(record, ConfigSchemas::bulletFormTriangle(), g_bulletForm_Triangle);
}

bool DataManager::getBulletForm_Random_Attr(const rapidjson::Value& record) {
    return appendRecord(record, ConfigSchemas::bulletFormRandom(), g_bulletForm_Random);
}

bool DataManager::getParticleAttr(const rapidjson::Value& record) {
    return appendRecord(record, ConfigSchemas::particle(), g_particleAttributes);
}

bool DataManager::getEffectAttr(const rapidjson::Value& record) {
    return appendRecord(record, ConfigSchemas::effect(), g_effectAttributes);
}

bool DataManager::getPlaneFormation_Attr(const rapidjson::Value& record) {
    return appendRecord(record, ConfigSchemas::planeFormation(), g_planeFormation);
}

bool DataManager::getPlaneForm_VWM_Attr(const rapidjson::Value& record) {
    return appendRecord(record, ConfigSchemas::planeFormVMW(), g_planeForm_VMW);
}

bool DataManager::getPlaneForm_Curve_Attr(const rapidjson::Value& record) {
    return appendRecord(record, ConfigSchemas::planeFormCurve(), g_planeForm_Curve);
}

bool DataManager::getPlaneForm_Z_Attr(const rapidjson::Value& record) {
    return appendRecord(record, ConfigSchemas::planeFormZ(), g_planeForm_Z);
}

bool DataManager::getHeroAttr(const rapidjson::Value& record) {
    return appendRecord(record, ConfigSchemas::hero(), g_heroAttributes);
}

bool DataManager::getWingAttr(const rapidjson::Value& record) {
    return appendRecord(record, ConfigSchemas::wing(), g_wingAttributes);
}

bool DataManager::getBossAttr(const rapidjson::Value& record) {
    return appendRecord(record, ConfigSchemas::boss(), g_bossAttributes);
}

bool DataManager::getGoldAttr(const rapidjson::Value& record) {
    return appendRecord(record, ConfigSchemas::gold(), g_goldAttributes);
}

bool DataManager::getTollgateAttr(const rapidjson::Value& record) {
    return appendRecord(record, ConfigSchemas::tollgate(), g_tollgate);
}

bool DataManager::getQuestAttr(const rapidjson::Value& record) {
    return appendRecord(record, ConfigSchemas::quest(), g_questAttributes);
}

bool DataManager::getLaserAttributes(const rapidjson::Value& record) {
    return appendRecord(record, ConfigSchemas::laser(), g_laserAttributes);
}

bool DataManager::getSignAttr(const rapidjson::Value& record) {
    return appendRecord(record, ConfigSchemas::sign(), g_signAttributes);
}

bool DataManager::getTollgateInfiAttr(const rapidjson::Value& record) {
    return appendRecord(record, ConfigSchemas::tollgate(), g_tollgateInfi);
}

bool DataManager::getGuideAttr(const rapidjson::Value& record) {
    return appendRecord(record, ConfigSchemas::guide(), g_guideAttributes);
}

bool DataManager::getInitParaAttr(const rapidjson::Value& object) {
    std::vector<Para> read;
    if (!appendRecord(object, ConfigSchemas::para(), read))
        return false;
    m_para = read.front();
    return true;
}

bool DataManager::loadInitPara() {
    size_t errorsBefore = m_configReport.errors.size();
    rapidjson::MemoryPoolAllocator<> allocator(1024);
    rapidjson::Document document(&allocator);
    bool copied = false;
    if (parseConfigFile(kParameterFile, document)) {
        ConfigRecordReader fileReader(kParameterFile, m_configScale, m_configReport);
        fileReader.setGateFailureIsError(true);
        auto root = document.FindMember("InitPara");
        if (root == document.MemberEnd() || !root->value.IsObject()) {
            fileReader.fail("the root key \"InitPara\" is missing or not an object");
        } else {
            m_recordReader = &fileReader;
            m_recordNumber = 1;
            copied = getInitParaAttr(root->value);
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
    }
    recordCount(kParameterFile, copied ? 1 : 0);
    return m_configReport.errors.size() == errorsBefore;
}

bool DataManager::loadRankNameConfigFile() {
    size_t errorsBefore = m_configReport.errors.size();
    rapidjson::MemoryPoolAllocator<> allocator(1024);
    rapidjson::Document document(&allocator);
    int names = 0;
    if (parseConfigFile(kRankNameFile, document)) {
        ConfigRecordReader fileReader(kRankNameFile, m_configScale, m_configReport);
        fileReader.setGateFailureIsError(true);
        RankName read;
        const std::pair<const char*, std::vector<std::string>*> lists[] = {
            {"last_name", &read.last_name},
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
    }
    recordCount(kRankNameFile, names);
    return m_configReport.errors.size() == errorsBefore;
}

void DataManager::checkTableSizes(const std::vector<std::string>& failedFiles) {
    const struct {
        const char* fileName;
        size_t size;
        size_t expected;
        const char* what;
    } sizes[] = {
        {"config/Quest.json", g_questAttributes.size(), static_cast<size_t>(kQuestCount), "quests"},
        {"config/Sign.json", g_signAttributes.size(), static_cast<size_t>(kSignDays), "sign-in days"}};
    for (const auto& table : sizes) {
        // A file that failed to load has been reported already.
        if (table.size == table.expected ||
            std::find(failedFiles.begin(), failedFiles.end(), table.fileName) != failedFiles.end())
            continue;
        ConfigRecordReader fileReader(table.fileName, m_configScale, m_configReport);
        fileReader.fail("holds " + std::to_string(table.size) + " " + table.what + ", " +
                        std::to_string(table.expected) + " expected");
    }
}

const std::vector<DataManager::ConfigTableFile>& DataManager::getConfigTableFiles() {
    // Files 1 to 23 in loading order.
    static const std::vector<ConfigTableFile> files = {
        {"config/Bullet.json", "Bullet", &DataManager::getBulletAttr},
        {"config/BulletForm_Line.json", "BulletForm_Line", &DataManager::getBulletForm_Line_Attr},
        {"config/BulletFormationType.json", "BulletFormation", &DataManager::getBulletFormationAttr},
        {"config/EnemyPlane.json", "EnemyPlane", &DataManager::getEnemyPlaneAttr},
        {"config/BulletForm_Sector.json", "BulletForm_Sector", &DataManager::getBulletForm_Sector_Attr},
        {"config/BulletForm_Triangle.json", "BulletForm_Triangle", &DataManager::getBulletForm_Triangle_Attr},
        {"config/BulletForm_Random.json", "BulletForm_Random", &DataManager::getBulletForm_Random_Attr},
        {"config/Particle.json", "Particle", &DataManager::getParticleAttr},
        {"config/Effect.json", "Effect", &DataManager::getEffectAttr},
        {"config/PlaneFormation.json", "PlaneFormation", &DataManager::getPlaneFormation_Attr},
        {"config/PlaneForm_VMW.json", "PlaneForm_VMW", &DataManager::getPlaneForm_VWM_Attr},
        {"config/PlaneForm_Curve.json", "PlaneForm_Curve", &DataManager::getPlaneForm_Curve_Attr},
        {"config/PlaneForm_Z.json", "PlaneForm_Z", &DataManager::getPlaneForm_Z_Attr},
        {"config/HeroPlane.json", "HeroPlane", &DataManager::getHeroAttr},
        {"config/Wing.json", "Wing", &DataManager::getWingAttr},
        {"config/BossPlane.json", "BossPlane", &DataManager::getBossAttr},
        {"config/Gold.json", "Gold", &DataManager::getGoldAttr},
        {"config/Tollgate.json", "Tollgate", &DataManager::getTollgateAttr},
        {"config/Quest.json", "Quest", &DataManager::getQuestAttr},
        {"config/Laser.json", "Laser", &DataManager::getLaserAttributes},
        {"config/Sign.json", "Sign", &DataManager::getSignAttr},
        {"config/TollgateInfi.json", "TollgateInfi", &DataManager::getTollgateInfiAttr},
        {"config/Guide.json", "Guide", &DataManager::getGuideAttr},
    };
    return files;
}

bool DataManager::loadConfigFiles() {
    // A second load replaces the tables rather than appending to them.
    clearConfigTables();
    size_t errorsBefore = m_configReport.errors.size();
    std::vector<std::string> failedFiles;
    for (const ConfigTableFile& file : getConfigTableFiles()) {
        if (!loadConfigFileCore(file.reader, file.fileName, file.rootKey))
            failedFiles.push_back(file.fileName);
    }
    loadRankNameConfigFile();
    checkTableSizes(failedFiles);
    return m_configReport.errors.size() == errorsBefore;
}
