// The campaign's win screen over the battle: the battle's figures, then the card draw;
// next level, upgrades or back. Winning the newest level opens the next one.
#pragma once

#include "ui/DialogLayer.h"

class WinLayer : public DialogLayer {
public:
    static WinLayer* create(const kite::Color4B& dim);
    bool initWithColor(const kite::Color4B& dim);

    void updateInfos();
    void showCard();
    void showGuideInfo();
    void nextTollgate(kite::Ref* sender);
    void gotoStrong(kite::Ref* sender);
    void goToMission(kite::Ref* sender);

    static constexpr int kLayoutTag = 1;
    static constexpr int kCardZ = 6;

private:
    // Leaves for `scene` once: the level advances first, as every way out of here does.
    void leaveFor(kite::Scene* (*createScene)(), const char* what);

    kite::Node* m_layout = nullptr; // A child; owned by the scene graph.
    bool m_leaving = false;
};
