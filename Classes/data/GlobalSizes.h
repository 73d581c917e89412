// The sizes fixed once at launch and read by everything that places nodes on the screen.
// The application start-up sets them right after the design resolution is applied; tests set
// and reset them through the same two functions.
#pragma once

#include "kite/Size.h"

// The design resolution: 480 x 800 design units, fixed width.
extern kite::Size g_designResolution;
// The visible area in design units (width 480, height from the screen's aspect ratio).
extern kite::Size g_visibleSize;
// Visible height / 1920: bullet and formation speeds are multiplied by it.
extern float g_velocitySacle;

// Sets the visible area (design units) and the speed scale that follows from it.
void setGlobalSizes(const kite::Size& visible);
// Back to the defaults, those of a 480 x 800 screen.
void resetGlobalSizes();
