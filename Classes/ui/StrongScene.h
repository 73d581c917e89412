// The upgrade screen: six upgrade kinds of a hero with a bar each, the gold owned, and the
// three heroes to switch between. A kind opens its pop-up, which shows the next level's
// value and price and buys it. Back returns to the screen the player came from.
#pragma once

#include "data/GameEnums.h"

#include "kite/Layer.h"
#include "kite/Vec2.h"

#include <array>
#include <string>

namespace kite {
class Ref;
class Scene;
namespace ui {
class Button;
class LoadingBar;
class TextBMFont;
} // namespace ui
} // namespace kite

class StrongScene : public kite::Layer {
public:
    static constexpr int kKinds = 6;
    static constexpr int kHeroes = 3;
    static constexpr int kPopUpTag = 5;

    static kite::Scene* createScene();
    static StrongScene* create() { return kite::createAutoreleased<StrongScene>(); }
    bool init() override;
    void initUI();

    void jinbizhuanhua(kite::Ref* sender);
    void liaojizhiyuan(kite::Ref* sender);
    void liangzihudun(kite::Ref* sender);
    void liziguangpao(kite::Ref* sender);
    void bishagongji(kite::Ref* sender);
    void baozou(kite::Ref* sender);
    void planeLeft(kite::Ref* sender);
    void planeRight(kite::Ref* sender);
    void back(kite::Ref* sender);
    void showHeroPlane();

    void updateLevelInfo();
    void updateInfo(float dt);
    // A level of `id` was bought: its bar and the screen's copy follow.
    void levelUp(StrongID id);
    void levelUpTo(StrongID id, int level);
    void addFlash(const std::string& image, const std::string& highlight, const kite::Vec2& position,
                  bool rightSide);
    void showGuideInfo(float dt);

    // Bar percent of an upgrade level 0-6.
    static int percentForLevel(int level);
    int getShownHero() const { return m_shownHero; }
    int getSelectedButton() const { return m_selected; }
    kite::ui::LoadingBar* getBar(StrongID id) const;

private:
    void selectKind(int button);
    void openPopUp(int button);
    void switchHero(int step);

    // Children of the screen; owned by the scene graph.
    kite::Node* m_root = nullptr;
    std::array<kite::ui::Button*, kKinds> m_buttons{};
    std::array<kite::ui::LoadingBar*, kKinds> m_bars{};
    std::array<kite::Node*, kHeroes> m_heroSprites{};
    kite::ui::TextBMFont* m_goldText = nullptr;
    std::array<int, kKinds> m_levels{}; // By `StrongID`: the shown hero's levels.
    int m_shownHero = 0;
    int m_selected = 0;
    kite::Vec2 m_backPoint;
    bool m_guideShown = false;
};
