// The config tables: one JSON document, read by the loader of the table its root key
// names (so the real files are the seeds as they are), or by the name-list loader when
// no table claims it. Every input must end in a report, never a crash or a read of an
// undefined value.
#include "FuzzSupport.h"

#include "data/DataManager.h"

#include <rapidjson/document.h>

#include <cstring>

namespace {

struct Table {
    const char* fileName;
    const char* rootKey;
    DataManager::RecordReader reader;
};

const Table kTables[] = {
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

enum class Loader { Table, Parameters, RankNames };

// Which loader the document is meant for: the first known root key decides.
Loader chooseLoader(const uint8_t* data, size_t size, const Table*& table) {
    rapidjson::Document document;
    document.Parse(reinterpret_cast<const char*>(data), size);
    if (!document.HasParseError() && document.IsObject()) {
        for (const auto& member : document.GetObject()) {
            if (!member.name.IsString())
                continue;
            const char* key = member.name.GetString();
            if (std::strcmp(key, "InitPara") == 0)
                return Loader::Parameters;
            for (const Table& candidate : kTables) {
                if (std::strcmp(key, candidate.rootKey) == 0) {
                    table = &candidate;
                    return Loader::Table;
                }
            }
        }
    }
    // A broken document still goes through one table loader, to reach its error path.
    table = &kTables[size % (sizeof(kTables) / sizeof(kTables[0]))];
    return document.HasParseError() ? Loader::Table : Loader::RankNames;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    fuzz::useScratchAsAssetsRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Table* table = nullptr;
    Loader loader = chooseLoader(data, size, table);
    DataManager* manager = DataManager::getInstance();
    switch (loader) {
    case Loader::Parameters:
        fuzz::writeScratchFile("config/Parameter.json", data, size);
        manager->loadInitPara();
        break;
    case Loader::RankNames:
        fuzz::writeScratchFile("config/RankName.json", data, size);
        manager->loadRankNameConfigFile();
        break;
    case Loader::Table:
        fuzz::writeScratchFile(table->fileName, data, size);
        manager->loadConfigFileCore(table->reader, table->fileName, table->rootKey);
        break;
    }
    manager->getConfigRecordCounts();
    DataManager::purge();
    return 0;
}
