// The music and effects volumes: changed by the window's keys or the sliders of the menu's
// settings fold-out, applied to the audio engine, saved in the profile and restored at the
// next launch.
#include "ui/VolumeKeys.h"

#include "ui/FrontEndFixture.h"
#include "ui/MenuScene.h"
#include "ui/VolumePanel.h"

#include "kite/ui/Slider.h"

namespace {

class VolumeKeysTest : public FrontEndTest {
protected:
    // A new launch on the same profile, with the engine's volumes reset first.
    void relaunch() {
        kite::UserDefault::destroyInstance();
        DataManager::purge();
        kite::AudioEngine* audio = kite::AudioEngine::getInstance();
        audio->setBackgroundMusicVolume(1);
        audio->setEffectsVolume(1);
        ASSERT_TRUE(m_relaunched.applicationDidFinishLaunching());
    }

    GameApp m_relaunched;
};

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
    ASSERT_NO_FATAL_FAILURE(relaunch());
    EXPECT_EQ(DataManager::getInstance()->getMusicVolume(), 80);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.0f);
}

TEST_F(VolumeKeysTest, MenuSlidersChangeTheVolumesWhichComeBackAtTheNextLaunch) {
    ASSERT_NO_FATAL_FAILURE(launch("menu:settled"));
    EXPECT_FALSE(m_ui.isShown("VolumePanel")) << "folded away with the settings";
    ASSERT_TRUE(m_ui.tap("Button_setting"));
    m_harness.step(30);
    ASSERT_TRUE(m_ui.isShown("VolumePanel"));

    // Music dragged to the left end; effects touched at the middle of the bar.
    ASSERT_TRUE(m_ui.drag("Slider_music", kite::Vec2(-200, 0), 10));
    ASSERT_TRUE(m_ui.drag("Slider_effects", kite::Vec2(0, 0), 2));
    kite::AudioEngine* audio = kite::AudioEngine::getInstance();
    EXPECT_EQ(DataManager::getInstance()->getMusicVolume(), 0);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    EXPECT_NEAR(DataManager::getInstance()->getEffectsVolume(), 50, 2);
    const int effects = DataManager::getInstance()->getEffectsVolume();
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), static_cast<float>(effects) / 100);

    ASSERT_TRUE(m_ui.tap("Button_setting"));
    EXPECT_FALSE(m_ui.isShown("VolumePanel"));

    ASSERT_NO_FATAL_FAILURE(relaunch());
    EXPECT_EQ(DataManager::getInstance()->getMusicVolume(), 0);
    EXPECT_EQ(DataManager::getInstance()->getEffectsVolume(), effects);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
}

} // namespace
