// The hero selection before a campaign level: a three-plane carousel, each plane's name
// and ratings, and a live preview of the chosen plane firing at raised power. Start saves
// and opens the map; the plane changes with the arrows or a swipe across the carousel.
#pragma once

#include "battle/bullets/BulletManager.h"

#include "kite/Event.h"
#include "kite/Layer.h"
#include "kite/RefPtr.h"

#include <array>
#include <string>

namespace kite {
class ClippingRectangleNode;
class Ref;
class Scene;
class Touch;
namespace ui {
class Button;
class TextBMFont;
} // namespace ui
} // namespace kite

class PlaneChosenScene : public kite::Layer {
public:
    static constexpr int kPlanes = 3;

    static kite::Scene* createScene();
    static PlaneChosenScene* create() { return kite::createAutoreleased<PlaneChosenScene>(); }
    bool init() override;
    void initUI();

    // Shows the current plane; `towardsRight`: the next plane was chosen (pictures slide left).
    void showHeroPlane(bool towardsRight, bool animated);
    void fighter_left(kite::Ref* sender);
    void fighter_right(kite::Ref* sender);
    void sendPowerUp(float dt);
    void update(float dt) override;
    bool onTouchBegan(kite::Touch* touch, kite::Event* event);
    void onTouchMoved(kite::Touch* touch, kite::Event* event);
    void onTouchEnded(kite::Touch* touch, kite::Event* event);
    void start(kite::Ref* sender);
    void strong(kite::Ref* sender);
    void back(kite::Ref* sender);
    void onKeyReleased(kite::EventKeyboard::KeyCode code, kite::Event* event);
    void addFlash(const std::string& stencilImage, const std::string& lightImage, const kite::Vec2& position,
                  bool forward);

    // 0-2: the plane number - 1.
    int getCurrentPlane() const { return m_current; }
    kite::Node* getPicture(int plane) const { return m_pictures[static_cast<size_t>(plane)]; }
    kite::Node* getPreview() const;

    // The band of the screen where a horizontal swipe changes the plane (design units).
    static constexpr float kSwipeBottom = 100, kSwipeTop = 300;
    // Units a finger must travel sideways, within one touch, to change the plane once.
    static constexpr int kSwipeThreshold = 10;

private:
    void collectPlaneParts(kite::Node* introduction);
    void prepareBattleServices();

    // The scene file's children and the layer's own nodes; owned by the scene graph.
    kite::Node* m_root = nullptr;
    kite::Node* m_frame = nullptr; // "bg"
    kite::ui::Button* m_startButton = nullptr;
    kite::ui::Button* m_strongButton = nullptr;
    kite::ui::TextBMFont* m_goldText = nullptr;
    kite::ClippingRectangleNode* m_previewWindow = nullptr;
    std::array<kite::Node*, kPlanes> m_pictures{};
    std::array<kite::Node*, kPlanes> m_names{};
    std::array<kite::Node*, kPlanes> m_attack{};
    std::array<kite::Node*, kPlanes> m_protection{};
    std::array<kite::Node*, kPlanes> m_feature{};
    // The preview fires through a bullet manager of its own, held while the screen shows.
    kite::RefPtr<BulletManager> m_bulletManager;
    int m_current = 0;
    int m_swipe = 0; // Design units, truncated at each event.
    bool m_swiped = false;
    int m_shownGold = -1;
};
