// The battle's files, read by folder so that new content is preloaded without a list to keep.
#include "battle/scene/BattlePreload.h"

#include "data/ConfigTables.h"

#include "kite/AudioEngine.h"
#include "kite/BMFont.h"
#include "kite/FileUtils.h"
#include "kite/ParticleSystem.h"
#include "kite/SceneReader.h"

namespace {

// Folders of the scene files a battle may show (effects, pickups, bullets, heroes and bosses,
// the warning, the HUD and the pause panel).
const char* const kSceneFolders[] = {"effect", "bullet", "fighters", "warning", "battle1", "pause1"};

// The effects the battle plays (its music streams and needs no preload).
const char* const kBattleSounds[] = {"sound/explode.ogg", "sound/bossExplode.ogg", "sound/getGold.ogg",
                                     "sound/gogogo.ogg",  "sound/powerup.ogg",     "sound/shieldBomb.ogg",
                                     "sound/warning.ogg"};

} // namespace

void preloadBattleFiles() {
    kite::FileUtils* files = kite::FileUtils::getInstance();
    for (const char* folder : kSceneFolders)
        for (const std::string& file : files->listFiles(folder, ".csb"))
            kite::SceneReader::preload(file);
    for (const ParticleAttribute& particle : g_particleAttributes)
        if (particle.type == 0)
            kite::ParticleSystem::preloadFile(particle.file);
        else
            kite::SceneReader::preload(particle.file);
    for (const std::string& font : files->listFiles("fonts", ".fnt"))
        (void)kite::BMFont::load(font);
    for (const char* sound : kBattleSounds)
        kite::AudioEngine::getInstance()->preloadEffect(sound);
}
