/*
 * Keeps the audio engine in step with the volumes held by DataManager and lets key releases change
 * them. A key first alters the stored percent, then applyVolumes reads both values back and hands
 * them to the engine, and saveVolumes writes the profile. listenForVolumeKeys needs a single call:
 * each call adds another listener, so after two of them one release would move a volume two steps.
 */
#include "ui/VolumeKeys.h"

#include "data/DataManager.h"

#include "kite/AudioEngine.h"
#include "kite/Director.h"
#include "kite/EventDispatcher.h"
#include "kite/EventListener.h"
#include "kite/Log.h"

namespace {
constexpr int kStep = 10; // Percent a key press.
constexpr int kKeysPriority = 1;
} // namespace

void applyVolumes() {
    const DataManager* data = DataManager::getInstance();
    kite::AudioEngine* audio = kite::AudioEngine::getInstance();
    // The cast comes before the division so that a partial volume becomes a fraction instead of
    // being cut to 0 by integer division.
    audio->setBackgroundMusicVolume(static_cast<float>(data->getMusicVolume()) / kFullVolume);
    audio->setEffectsVolume(static_cast<float>(data->getEffectsVolume()) / kFullVolume);
}

void saveVolumes() {
    DataManager* data = DataManager::getInstance();
    kite::log("volume: music %d%%, effects %d%%", data->getMusicVolume(), data->getEffectsVolume());
    if (!data->writeUserFile())
        kite::log("volume: the profile could not be saved");
}

void listenForVolumeKeys() {
    auto* keys = kite::EventListenerKeyboard::create();
    keys->onKeyReleased = [](kite::EventKeyboard::KeyCode code, kite::Event*) {
        using Key = kite::EventKeyboard::KeyCode;
        DataManager* data = DataManager::getInstance();
        const int music = data->getMusicVolume(), effects = data->getEffectsVolume();
        switch (code) {
        case Key::KEY_F7:
            data->setEffectsVolume(effects - kStep);
            break;
        case Key::KEY_F8:
            data->setEffectsVolume(effects + kStep);
            break;
        case Key::KEY_F9:
            data->setMusicVolume(music - kStep);
            break;
        case Key::KEY_F10:
            data->setMusicVolume(music + kStep);
            break;
        default:
            return;
        }
        // If the setter left the value as it was, there is nothing to apply and the profile is not
        // written.
        if (data->getMusicVolume() == music && data->getEffectsVolume() == effects)
            return;
        applyVolumes();
        saveVolumes();
    };
    kite::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys,
                                                                                           kKeysPriority);
}
