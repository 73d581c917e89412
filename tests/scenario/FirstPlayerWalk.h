// A first-time player as a test plays one: looks at the screen in front and does what the
// screen (or the tutorial's spotlight) asks, through real touches only, while the pilot flies
// the battles. It can start from any saved profile, so a walk killed half-way goes on.
#pragma once

#include "battle/hud/GameSceneUI.h"
#include "battle/scene/GameScene.h"
#include "battle/scene/InfiniteGameScene.h"
#include "data/DataManager.h"
#include "ui/CardLayer.h"
#include "ui/CardPopUp.h"
#include "ui/FinishLayerInfi.h"
#include "ui/GuideLayer.h"
#include "ui/LoseScene.h"
#include "ui/MenuScene.h"
#include "ui/MissionSceneNew.h"
#include "ui/PauseScene.h"
#include "ui/PlaneChosenScene.h"
#include "ui/SignLayer.h"
#include "ui/SignPopUp.h"
#include "ui/StrongScene.h"
#include "ui/UserNameLayer.h"
#include "ui/WinLayer.h"

#include "kite/Director.h"
#include "kite/Scene.h"
#include "kite/testing/Harness.h"
#include "kite/testing/UiDriver.h"
#include "kite/ui/Button.h"

#include <functional>
#include <string>
#include <vector>

class FirstPlayerWalk {
public:
    // Where each step's spotlight opened: the step and the name of the screen under it.
    struct Lesson {
        int step;
        std::string screen;
    };

    FirstPlayerWalk(kite::testing::Harness& harness, kite::testing::UiDriver& ui)
        : m_harness(harness), m_ui(ui) {}

    // Plays until `done` holds (checked every frame) or `frames` pass; whether it held.
    bool playUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            if (kite::Director::getInstance()->isEnded())
                return false;
            act();
            m_harness.step(1);
        }
        return done();
    }
    // Until the spotlight of `step` is open on the screen (not yet touched).
    bool playUntilLesson(int step, int frames) {
        return playUntil(
            [this, step] {
                GuideLayer* overlay = lesson();
                return overlay && overlay->getStep() == step && overlay->isOpen();
            },
            frames);
    }

    const std::vector<Lesson>& lessons() const { return m_lessons; }
    // Steps at which a touch outside the hole changed the tutorial (none expected).
    const std::vector<int>& leaks() const { return m_leaks; }
    // Also tap outside each hole once before tapping inside it.
    void setTapOutsideFirst(bool tapOutside) { m_tapOutside = tapOutside; }

    static DataManager* data() { return DataManager::getInstance(); }
    static kite::Scene* running() { return kite::Director::getInstance()->getRunningScene(); }

    // The open tutorial overlay anywhere in the running scene, or nullptr.
    static GuideLayer* lesson() { return find<GuideLayer>(running()); }

    template <class T> static T* find(kite::Node* node) {
        if (!node)
            return nullptr;
        if (auto* found = dynamic_cast<T*>(node))
            return found;
        for (kite::Node* child : node->getChildren())
            if (T* found = find<T>(child))
                return found;
        return nullptr;
    }

private:
    // One decision a frame at most, after the screen in front has had time to settle.
    void act() {
        const std::string screen = screenName();
        if (screen != m_lastScreen) {
            m_lastScreen = screen;
            m_settle = kSettleFrames;
        }
        if (GuideLayer* overlay = lesson()) {
            if (overlay->isOpen())
                touchLesson(overlay, screen);
            return;
        }
        if (--m_settle > 0)
            return;
        m_settle = kActEvery;
        decide();
    }

    void touchLesson(GuideLayer* overlay, const std::string& screen) {
        const int step = overlay->getStep();
        if (m_lessons.empty() || m_lessons.back().step != step)
            m_lessons.push_back({step, screen});
        const bool anyTouchEnds = step == 5 || step == 8;
        if (m_tapOutside && !anyTouchEnds && m_outsideTapped != step) {
            m_outsideTapped = step;
            const kite::Rect area = overlay->getTouchArea();
            // Just past the area's corner, on the side away from the screen's edge.
            const kite::Vec2 centre = overlay->getHoleCentre();
            const float dx = centre.x < 240 ? area.size.width / 2 + 12 : -(area.size.width / 2 + 12);
            const float dy = centre.y < 400 ? area.size.height / 2 + 12 : -(area.size.height / 2 + 12);
            m_harness.tap(centre + kite::Vec2(dx, dy));
            if (data()->getGuideIndex() != step)
                m_leaks.push_back(step);
            return;
        }
        // A copy: the overlay may be gone once the touch has begun.
        const kite::Vec2 hole = overlay->getHoleCentre();
        m_harness.tap(hole);
    }

    void tap(const std::string& control) { m_ui.tap(control); }

    void decide() {
        DataManager* d = data();
        const int step = d->getGuideIndex();
        kite::Scene* scene = running();
        if (!scene)
            return;
        if (find<SignPopUp>(scene))
            return; // It closes by itself.
        if (find<SignLayer>(scene)) {
            if (step != 1)
                tap("dakuang/Button_back");
            return;
        }
        if (find<UserNameLayer>(scene)) {
            if (step != 15)
                tap("Button_ok");
            return;
        }
        if (find<FinishLayerInfi>(scene)) {
            tap("Button_return");
            return;
        }
        if (CardLayer* cards = find<CardLayer>(scene)) {
            if (find<CardPopUp>(cards))
                tap("Button_ok");
            else if (!cards->getChosenCard())
                tap("Button_0");
            else
                tap("Button_ok1");
            return;
        }
        if (find<WinLayer>(scene)) {
            if (step == 9)
                return; // Its lesson follows the card draw.
            tap(d->getClearCount() < kEndlessOpens ? "Button_continue" : "Button_back");
            return;
        }
        if (dynamic_cast<LoseScene*>(scene)) {
            tap("Button_continue");
            return;
        }
        if (dynamic_cast<PauseScene*>(scene)) {
            tap(d->getPlayMode() == kModeInfinite ? "Button_back" : "Button_continue");
            return;
        }
        if (auto* battle = dynamic_cast<GameScene*>(scene)) {
            // The endless run is only there to meet the name dialog: it is left soon.
            if (dynamic_cast<InfiniteGameScene*>(battle) && ++m_endlessActs > 10)
                tap("pause_button");
            return;
        }
        const bool endlessDue = step == 15 && d->isInfiniteEnable();
        // The upgrade lessons wait on the upgrade screen (after a restart, say).
        const bool upgradesDue = step >= 10 && step <= 12;
        if (find<StrongScene>(scene)) {
            if (step < 10 || step > 12)
                tap("Button_back");
            return;
        }
        if (find<PlaneChosenScene>(scene)) {
            if (step != 3 && step != 13)
                tap(upgradesDue ? "Button_strong" : endlessDue ? "Button_back" : "Button_start");
            return;
        }
        if (find<MissionSceneNew>(scene)) {
            if (step != 4 && step != 14)
                tap(endlessDue || upgradesDue ? "Button_back" : "Button_start");
            return;
        }
        if (MenuScene* menu = find<MenuScene>(scene)) {
            // The intro first; steps 1 and 2 open on the menu by themselves; after 16, all is done.
            if (menu->getIntroClock() <= 4.5f || step <= 2 || step >= 16)
                return;
            tap(upgradesDue ? "Button_Strong" : endlessDue ? "Button_Infinite" : "Button_story");
        }
    }

    // The kind of screen in front, for the lessons' record.
    static std::string screenName() {
        kite::Scene* scene = running();
        const std::pair<bool, const char*> screens[] = {
            {find<UserNameLayer>(scene) != nullptr, "UserNameLayer"},
            {find<SignLayer>(scene) != nullptr, "SignLayer"},
            {find<CardLayer>(scene) != nullptr, "CardLayer"},
            {find<WinLayer>(scene) != nullptr, "WinLayer"},
            {find<StrongScene>(scene) != nullptr, "StrongScene"},
            {find<PlaneChosenScene>(scene) != nullptr, "PlaneChosenScene"},
            {find<MissionSceneNew>(scene) != nullptr, "MissionSceneNew"},
            {find<MenuScene>(scene) != nullptr, "MenuScene"},
            {find<GameSceneUI>(scene) != nullptr && find<GuideLayer>(scene) != nullptr, "battle"},
            {dynamic_cast<GameScene*>(scene) != nullptr, "battle"},
        };
        for (const auto& [shown, name] : screens)
            if (shown)
                return name;
        return "other";
    }

    static constexpr int kSettleFrames = 95; // Buttons pop in, timelines end.
    static constexpr int kActEvery = 20;
    static constexpr int kEndlessOpens = 3;

    kite::testing::Harness& m_harness;
    kite::testing::UiDriver& m_ui;
    std::string m_lastScreen;
    int m_settle = kSettleFrames;
    int m_endlessActs = 0;
    bool m_tapOutside = false;
    int m_outsideTapped = 0;
    std::vector<Lesson> m_lessons;
    std::vector<int> m_leaks;
};
