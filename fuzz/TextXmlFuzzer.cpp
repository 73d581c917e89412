// config/Text.xml, the game's strings: read as the quest toast reads it, through the
// assets' file lookup and the property-list reader.
#include "FuzzSupport.h"

#include "data/DataManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    fuzz::useScratchAsAssetsRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeScratchFile("config/Text.xml", data, size);
    DataManager::getInstance()->getQuestToastText(1);
    return 0;
}
