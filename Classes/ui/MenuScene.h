// The main menu: the hub of the game. Three modes, upgrades, the exit dialog and a
// settings button that unfolds sound, quests and sign-in. The first menu of a run plays
// the intro; later ones start where it ends.
#pragma once

#include "kite/Event.h"
#include "kite/Layer.h"
#include "kite/Vec2.h"

#include <string>

namespace kite {
class Armature;
class Ref;
class Scene;
class Sprite;
namespace ui {
class Button;
}
} // namespace kite

class VolumePanel;

class MenuScene : public kite::Layer {
public:
    static kite::Scene* createScene();
    static MenuScene* create() { return kite::createAutoreleased<MenuScene>(); }
    bool init() override;
    // Shows the red dots exactly while a quest reward waits (also after the quest list pops).
    void onEnter() override;

    // The intro clock, every 0.04 s until the intro is over.
    void updateLoading(float dt);
    // The sign-in dialog's close: 0.3 s later the tutorial step on the campaign button.
    void showGuide();
    void showGuideMenu(float dt);

    void story(kite::Ref* sender);
    void infiniteMode(kite::Ref* sender);
    void bossMode(kite::Ref* sender);
    void strong(kite::Ref* sender);
    void exit1(kite::Ref* sender);
    void showOtherBtns(kite::Ref* sender);
    void mute(kite::Ref* sender);
    void onQuest(kite::Ref* sender);
    void onSign(kite::Ref* sender);
    void onKeyReleased(kite::EventKeyboard::KeyCode code, kite::Event* event);

    void addFlash(const std::string& stencilImage, const std::string& lightImage, const kite::Vec2& position);
    void loadGoldAniamtion();

    // Seconds of intro played (from 5.6 on a later visit).
    float getIntroClock() const { return m_introClock; }
    bool isUnfolded() const { return m_unfolded; }
    kite::Node* getRoot() const { return m_root; }
    VolumePanel* getVolumePanel() const { return m_volumePanel; }

private:
    void loadLayout();
    void startIntro();
    void bindButtons();
    void createSmallButtons();
    kite::ui::Button* createSmallButton(const char* normal, const char* pressed, const char* disabled,
                                        void (MenuScene::*handler)(kite::Ref*));
    void showLocks();
    void finishIntro();
    void refreshRedDots();
    void playMenuMusic();
    // Starts `mode`'s battle, or opens the locked hint of `hintKind`.
    void startMode(bool unlocked, int mode, int hintKind);

    // Owned by the scene graph: the layer's children (or their children) for its life.
    kite::Node* m_root = nullptr;
    kite::Armature* m_armature = nullptr;
    kite::ui::Button* m_soundButton = nullptr;
    kite::ui::Button* m_questButton = nullptr;
    kite::ui::Button* m_signButton = nullptr;
    kite::Sprite* m_settingDot = nullptr;
    kite::Sprite* m_questDot = nullptr;
    VolumePanel* m_volumePanel = nullptr;

    float m_introClock = 0;
    int m_introStartFrame = 0;
    bool m_unfolded = false;
    bool m_infiniteEnabled = false;
    bool m_bossEnabled = false;
};
