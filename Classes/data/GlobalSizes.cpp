// Storage of the launch-time sizes; the defaults are those of a 480 x 800 screen.
#include "data/GlobalSizes.h"

kite::Size g_designResolution(480, 800);
kite::Size g_visibleSize(480, 800);
float g_velocitySacle = 800.0f / 1920.0f;

namespace {

// Speeds in the tables are for a screen 1920 units high.
constexpr float kSpeedTableHeight = 1920.0f;

} // namespace

void setGlobalSizes(const kite::Size& visible) {
    g_visibleSize = visible;
    g_velocitySacle = visible.height / kSpeedTableHeight;
}

void resetGlobalSizes() {
    setGlobalSizes(g_designResolution);
}
