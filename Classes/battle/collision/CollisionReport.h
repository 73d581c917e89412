// What the referee adds to the run report: the battle's score, kills, gold and drops.
#pragma once

#include "kite/RunReport.h"

// Adds to "battle": "score" (gained in this battle), "kills", "gold" (gained in this battle)
// and "drops": items by type ("power_up", "bomb", "laser_up", "laser_down", "laser_left",
// "laser_right"), "gold_bursts" and "gold_dropped" (the gold their crystals carry).
void describeCollision(kite::RunReport& report);
