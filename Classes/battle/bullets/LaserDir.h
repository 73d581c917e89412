// The four directions of a laser sweep: the laser items name them and the collision pass reads
// them to pick the axis its band of wiped-out bullets runs along.
#pragma once

enum LaserDir : int {
    kLaserUp = 0,    // A horizontal line rising from the bottom edge.
    kLaserDown = 1,  // A horizontal line falling from the top edge.
    kLaserLeft = 2,  // A vertical line moving in from the right edge.
    kLaserRight = 3, // A vertical line moving in from the left edge.
};
