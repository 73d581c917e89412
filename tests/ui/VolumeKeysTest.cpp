// The music and effects volumes: changed by the window's keys, applied to the audio engine,
// saved in the profile and restored at the next launch.
#include "ui/VolumeKeys.h"

#include "ui/FrontEndFixture.h"

namespace {

class VolumeKeysTest : public FrontEndTest {};

TEST_F(VolumeKeysTest, KeysChangeTheVolumesWhichComeBackAtTheNextLaunch) {
    ASSERT_NO_FATAL_FAILURE(launch("menu"));
    kite::AudioEngine* audio = kite::AudioEngine::getInstance();
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    using Key = kite::EventKeyboard::KeyCode;
    for (Key key : {Key::KEY_F9, Key::KEY_F9, Key::KEY_F7, Key::KEY_F8, Key::KEY_F8})
        m_harness.pressKey(key);
    EXPECT_EQ(DataManager::getInstance()->getMusicVolume(), 80);
    EXPECT_EQ(DataManager::getInstance()->getEffectsVolume(), 100) << "never above the top";
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.8f);
    for (int i = 0; i < 12; ++i)
        m_harness.pressKey(Key::KEY_F7);
    EXPECT_EQ(DataManager::getInstance()->getEffectsVolume(), 0) << "never below silence";
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.0f);

    // The next launch reads them back and applies them before anything plays.
    kite::UserDefault::destroyInstance();
    DataManager::purge();
    audio->setBackgroundMusicVolume(1);
    audio->setEffectsVolume(1);
    GameApp again;
    ASSERT_TRUE(again.applicationDidFinishLaunching());
    EXPECT_EQ(DataManager::getInstance()->getMusicVolume(), 80);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.0f);
}

} // namespace
