// The endless mode's wave scheduler: walks the endless list like the campaign, and when
// the list is done and the screen is clear starts it again as a harder wave.
#pragma once

#include "battle/waves/WaveScheduler.h"

class InfiniteManager : public WaveScheduler {
public:
    static InfiniteManager* create();
    // Fails (logged) when the endless table is empty or its first record's lists differ.
    bool init() override;
    void update(float dt) override;
};
