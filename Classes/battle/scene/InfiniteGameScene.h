// The endless battle: the campaign battle's sky and loop with the endless wave scheduler
// and a distance counter that grows by one every 0.2 s of unpaused play.
#pragma once

#include "battle/scene/GameScene.h"

#include "kite/ui/TextBMFont.h"

class InfiniteGameScene : public GameScene {
public:
    static constexpr int kDistanceLabelZ = 10;
    // Below the top of the screen: the caption, then the distance under it.
    static constexpr float kDistanceCaptionDrop = 68;
    static constexpr float kDistanceLabelDrop = 92;
    static constexpr float kDistancePeriod = 0.2f;
    static constexpr float kDistanceDelay = 1.0f;

    static InfiniteGameScene* create();
    // Fails when the endless table cannot give a wave list.
    bool init() override;

    void createLabelDist();
    void updateLabel(float dt);
    int getDistance() const { return m_distance; }
    kite::ui::TextBMFont* getDistanceLabel() const { return m_distanceLabel; }

private:
    kite::ui::TextBMFont* m_distanceLabel = nullptr; // Owned as a child.
    int m_distance = 0;
};
