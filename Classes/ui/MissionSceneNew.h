// The mission map: the campaign's level selection. A wide map scrolls sideways (by drag
// or by the arrow buttons); open levels are tapped to select, tapped again (or the start
// button) to start through the loading scene; the selected level's boss is previewed.
#pragma once

#include "kite/Event.h"
#include "kite/Layer.h"

#include <string>
#include <vector>

namespace kite {
class Ref;
class Scene;
class Touch;
namespace ui {
class Button;
}
} // namespace kite

class MissionSceneNew : public kite::Layer {
public:
    static kite::Scene* createScene();
    static MissionSceneNew* create() { return kite::createAutoreleased<MissionSceneNew>(); }
    bool init() override;

    void initUI();
    void initTollgate();
    void adjustMapPos();
    // Marks the current level and shows its boss; `dt` is ignored.
    void selectTarget(float dt);
    void selectStart(float dt);
    bool onTouchBegan(kite::Touch* touch, kite::Event* event);
    void onTouchMoved(kite::Touch* touch, kite::Event* event);
    void onLeft(kite::Ref* sender);
    void onRight(kite::Ref* sender);
    void start(kite::Ref* sender);
    void back(kite::Ref* sender);
    void onKeyReleased(kite::EventKeyboard::KeyCode code, kite::Event* event);
    void addFlash(const std::string& stencilImage, const std::string& lightImage, const kite::Vec2& position,
                  bool forward);
    void nextLoadScene();

    int getSelectedPosition() const { return m_selected; }
    kite::Node* getMap() const { return m_map; }
    kite::Node* getBossHolder() const { return m_bossHolder; }
    kite::Node* getMarker() const { return m_marker; }

private:
    bool collectLevels();
    // The map's x clamped between its two edges (integer part of the far one).
    float clampMapX(float x) const;
    kite::Node* createBossPreview() const;

    // Owned by the scene graph for the layer's life: the map's children and controls.
    std::vector<kite::Node*> m_tollgates;
    std::vector<kite::Node*> m_names;
    std::vector<kite::Node*> m_anchors;
    std::vector<kite::Node*> m_locks;
    kite::Node* m_root = nullptr;
    kite::Node* m_frame = nullptr;
    kite::Node* m_map = nullptr;
    kite::ui::Button* m_startButton = nullptr;
    kite::Node* m_marker = nullptr;
    kite::Node* m_bossHolder = nullptr;
    int m_selected = 0;
    bool m_built = false;
};
