// The config tables: one JSON document, read by the loader of the table its root key
// names (so the real files are the seeds as they are), or by the name-list loader when
// no table claims it. Every input must end in a report, never a crash or a read of an
// undefined value.
#include "FuzzSupport.h"

#include "data/DataManager.h"

#include <rapidjson/document.h>

#include <cstring>

namespace {

using Table = DataManager::ConfigTableFile;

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
            for (const Table& candidate : DataManager::getConfigTableFiles()) {
                if (std::strcmp(key, candidate.rootKey) == 0) {
                    table = &candidate;
                    return Loader::Table;
                }
            }
        }
    }
    // A broken document still goes through one table loader, to reach its error path.
    const std::vector<Table>& tables = DataManager::getConfigTableFiles();
    table = &tables[size % tables.size()];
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
