// The intro figure "NewAnimation" that plays over the first menu and the loading scene.
#pragma once

namespace kite {
class Armature;
}

// Registers "NewAnimation.ExportJson" and builds the figure at (-10, 400), scale 0.5,
// playing its first animation: once when `once`, else with the animation's own loop
// setting. nullptr, logged, when the file or a picture is missing.
kite::Armature* createIntroArmature(bool once);
