// The facade's config tables: one reader per table file, each appending through `Tables`,
// and the files in their loading order. How a file is read and its problems reported is
// `Tables`'s (Tables.cpp).
#include "data/DataManager.h"

#include "data/ConfigSchemas.h"

// Connects each config file to its record type and runs the full load. `loadConfigFiles` walks the
// rows of `getConfigTableFiles` and hands each to `loadConfigFileCore`, which lets `Tables` open
// the file and call the row's reader for its records. The reader only chooses a schema and a
// target vector; `Tables::appendRecord` does the rest. Problems gather in the report of
// `m_tables`, from which the overall result is worked out. The parameters are not part of that run
// and need their own `loadInitPara` call.
bool DataManager::loadInitPara() {
    return m_tables.loadPara();
}
// `loadConfigFiles` calls this after the table files and ignores the result, since errors are
// counted from the shared report.
bool DataManager::loadRankNameConfigFile() {
    return m_tables.loadRankNames();
}
// Has the signature of a `RecordReader` but appends to no global table and has no row in
// `getConfigTableFiles`.
bool DataManager::getInitParaAttr(const rapidjson::Value& object) {
    return m_tables.readPara(object);
}

bool DataManager::loadConfigFileCore(RecordReader reader, const std::string& fileName, const char* rootKey) {
    // A pointer to member needs an object to be called on, so the lambda binds `this` and gives
    // `Tables` an ordinary callable that takes just the record.
    return m_tables.loadFile(
        [this, reader](const rapidjson::Value& record) { return (this->*reader)(record); }, fileName,
        rootKey);
}

// The pattern of the table readers below: the schema and the vector must be of the same record
// type. The result tells whether the gate key was read; false marks a skipped record, which is
// reported separately from errors.
bool DataManager::getBulletAttr(const rapidjson::Value& record) {
    return m_tables.appendRecord(record, ConfigSchemas::bullet(), g_bulletAttributes);
}

bool DataManager::getBulletForm_Line_Attr(const rapidjson::Value& record) {
    return m_tables.appendRecord(record, ConfigSchemas::bulletFormLine(), g_bulletForm_Line);
}

bool DataManager::getBulletFormationAttr(const rapidjson::Value& record) {
    return m_tables.appendRecord(record, ConfigSchemas::bulletFormation(), g_bulletFormation);
}

// Enemy planes go to the generally named `g_planeAttributes`; heroes and bosses have tables of
// their own.
bool DataManager::getEnemyPlaneAttr(const rapidjson::Value& record) {
    return m_tables.appendRecord(record, ConfigSchemas::enemyPlane(), g_planeAttributes);
}

bool DataManager::getBulletForm_Sector_Attr(const rapidjson::Value& record) {
    return m_tables.appendRecord(record, ConfigSchemas::bulletFormSector(), g_bulletForm_Sector);
}

bool DataManager::getBulletForm_Triangle_Attr(const rapidjson::Value& record) {
    return m_tables.appendRecord(record, ConfigSchemas::bulletFormTriangle(), g_bulletForm_Triangle);
}

bool DataManager::getBulletForm_Random_Attr(const rapidjson::Value& record) {
    return m_tables.appendRecord(record, ConfigSchemas::bulletFormRandom(), g_bulletForm_Random);
}

bool DataManager::getParticleAttr(const rapidjson::Value& record) {
    return m_tables.appendRecord(record, ConfigSchemas::particle(), g_particleAttributes);
}

bool DataManager::getEffectAttr(const rapidjson::Value& record) {
    return m_tables.appendRecord(record, ConfigSchemas::effect(), g_effectAttributes);
}

bool DataManager::getPlaneFormation_Attr(const rapidjson::Value& record) {
    return m_tables.appendRecord(record, ConfigSchemas::planeFormation(), g_planeFormation);
}

// Spelled VWM here, but VMW in the schema, the table and the file name, so a search needs both.
bool DataManager::getPlaneForm_VWM_Attr(const rapidjson::Value& record) {
    return m_tables.appendRecord(record, ConfigSchemas::planeFormVMW(), g_planeForm_VMW);
}

bool DataManager::getPlaneForm_Curve_Attr(const rapidjson::Value& record) {
    return m_tables.appendRecord(record, ConfigSchemas::planeFormCurve(), g_planeForm_Curve);
}

bool DataManager::getPlaneForm_Z_Attr(const rapidjson::Value& record) {
    return m_tables.appendRecord(record, ConfigSchemas::planeFormZ(), g_planeForm_Z);
}

// The store, quests and economy were given this vector itself, so they see appended records
// without new wiring. A reference to a single record would not survive the vector's growth during
// loading.
bool DataManager::getHeroAttr(const rapidjson::Value& record) {
    return m_tables.appendRecord(record, ConfigSchemas::hero(), g_heroAttributes);
}

bool DataManager::getWingAttr(const rapidjson::Value& record) {
    return m_tables.appendRecord(record, ConfigSchemas::wing(), g_wingAttributes);
}

bool DataManager::getBossAttr(const rapidjson::Value& record) {
    return m_tables.appendRecord(record, ConfigSchemas::boss(), g_bossAttributes);
}

bool DataManager::getGoldAttr(const rapidjson::Value& record) {
    return m_tables.appendRecord(record, ConfigSchemas::gold(), g_goldAttributes);
}

bool DataManager::getTollgateAttr(const rapidjson::Value& record) {
    return m_tables.appendRecord(record, ConfigSchemas::tollgate(), g_tollgate);
}

// Position gives the quest number: quest 45 is element 44, so moving a record within the file
// renumbers quests.
bool DataManager::getQuestAttr(const rapidjson::Value& record) {
    return m_tables.appendRecord(record, ConfigSchemas::quest(), g_questAttributes);
}

bool DataManager::getLaserAttributes(const rapidjson::Value& record) {
    return m_tables.appendRecord(record, ConfigSchemas::laser(), g_laserAttributes);
}

bool DataManager::getSignAttr(const rapidjson::Value& record) {
    return m_tables.appendRecord(record, ConfigSchemas::sign(), g_signAttributes);
}

// Uses the same schema as `getTollgateAttr` but a separate vector, so ids start at 1 in each of
// the two tables.
bool DataManager::getTollgateInfiAttr(const rapidjson::Value& record) {
    return m_tables.appendRecord(record, ConfigSchemas::tollgate(), g_tollgateInfi);
}

bool DataManager::getGuideAttr(const rapidjson::Value& record) {
    return m_tables.appendRecord(record, ConfigSchemas::guide(), g_guideAttributes);
}

// Built once, on the first call, and shared afterwards. The readers have one common type, so the
// compiler cannot notice a row that pairs a file with another table's reader. A new table needs a
// row here as well as its vector, its line in `clearConfigTables`, its schema and its reader.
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
    // The report keeps errors from earlier calls, for example from `loadInitPara`, so only growth
    // counts. With 2 errors before and 2 after, this load succeeded; with 2 before and 5 after, it
    // failed.
    size_t errorsBefore = m_tables.report().errors.size();
    std::vector<std::string> failedFiles;
    for (const ConfigTableFile& file : getConfigTableFiles()) {
        // A failed file does not end the loop, so one run reports the problems of the remaining
        // files too. Its name is kept for `checkSizes`.
        if (!loadConfigFileCore(file.reader, file.fileName, file.rootKey))
            failedFiles.push_back(file.fileName);
    }
    loadRankNameConfigFile();
    // Needs the finished tables, so it follows the loading, and it precedes the comparison so that
    // errors it adds to the report count towards the result.
    m_tables.checkSizes(failedFiles);
    // Skipped records sit in a separate list and do not make the load fail.
    return m_tables.report().errors.size() == errorsBefore;
}
