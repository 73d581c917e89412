// The quest list, pushed over the menu: all quests with their rewards (claimable first, then
// those in progress, then those claimed), a scroll bar, and the player's totals. A claim pays
// at once; back saves and pops to the menu.
#pragma once

#include "kite/Layer.h"

#include <vector>

namespace kite {
class Event;
class Node;
class Ref;
class Scene;
class Sprite;
class Texture2D;
class Touch;
namespace ui {
class Button;
class Slider;
class TextBMFont;
} // namespace ui
} // namespace kite

class QuestScene : public kite::Layer {
public:
    // The list node's y runs from its top (the first item at the window's top) to its end.
    static constexpr float kListTop = 240;
    static constexpr float kListEnd = 3835;
    static constexpr float kRowHeight = 92;

    static kite::Scene* createScene();
    static QuestScene* create() { return kite::createAutoreleased<QuestScene>(); }
    bool init() override;
    void initUI();
    // Adds the item of `quest` (0-based) in `state` at `row`, and moves `row` on.
    void createItem(int& row, int quest, int state);
    void sliderCallback(kite::Ref* sender, int eventType);
    bool onTouchBegan(kite::Touch* touch, kite::Event* event);
    void onTouchMoved(kite::Touch* touch, kite::Event* event);
    void onClickBtn(kite::ui::Button* button, kite::Sprite* background, int quest);
    void back(kite::Ref* sender);
    void updateText();

    // Quest numbers (1-based) in list order.
    const std::vector<int>& getListOrder() const { return m_order; }
    kite::Node* getList() const { return m_list; }
    kite::ui::Slider* getSlider() const { return m_slider; }
    kite::ui::Button* getClaimButton(int quest) const;

private:
    void setListY(float y);

    // Children of the screen; owned by the scene graph.
    kite::Node* m_window = nullptr; // The clipped window the list scrolls in.
    kite::Node* m_list = nullptr;
    kite::ui::Slider* m_slider = nullptr;
    kite::ui::TextBMFont* m_killText = nullptr;
    kite::ui::TextBMFont* m_scoreText = nullptr;
    kite::ui::TextBMFont* m_goldText = nullptr;
    kite::ui::TextBMFont* m_clearedText = nullptr;
    std::vector<kite::Texture2D*> m_backgrounds; // By state; held by the texture cache.
    std::vector<int> m_order;
    std::vector<kite::ui::Button*> m_claimButtons; // By quest number - 1.
};
