// The profile store: a given file in place of UserDefault.sqlite, opened as at launch,
// read into the game's profile, written back and flushed. A damaged file must be moved
// aside and replaced, never crash the reader.
#include "FuzzSupport.h"

#include "data/DataManager.h"
#include "kite/UserDefault.h"

#include <filesystem>
#include <system_error>

#ifndef SKYRAID_FUZZ_ASSETS
#error "SKYRAID_FUZZ_ASSETS must name the source assets folder"
#endif

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    // The real tables, so the profile's per-hero keys are read and written too.
    kite::FileUtils::getInstance()->setAssetsRoot(SKYRAID_FUZZ_ASSETS);
    DataManager::getInstance()->loadConfigFiles();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::filesystem::path store = fuzz::scratchDir() / "store";
    std::error_code ignored;
    // Damaged files moved aside by the last input would pile up.
    std::filesystem::remove_all(store, ignored);
    fuzz::writeScratchFile("store/UserDefault.sqlite", data, size);
    kite::FileUtils::getInstance()->setWritablePath(store.string());

    DataManager* manager = DataManager::getInstance();
    manager->loadUserFile();
    manager->getProfileSummary();
    manager->writeUserFile();
    kite::UserDefault::getInstance()->setStringForKey("fuzz", std::string(size % 64, 'x'));
    kite::UserDefault::getInstance()->flush();
    kite::UserDefault::destroyInstance();
    return 0;
}
