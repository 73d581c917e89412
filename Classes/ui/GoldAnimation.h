// The gold crystals' atlases and spin animations, which every battle uses.
#pragma once

// Loads "bullet/shuijing1.plist" and "bullet/shuijing3.plist" into the sprite-frame
// cache (start-up); false, logged, when one is missing.
bool loadGoldAtlases();
// Registers "goldAnimation1" and "goldAnimation3" in the animation cache: the four
// frames "shuijing1-%d.png" / "shuijing3-%d.png", 0.1 s each, 100 loops. The main menu
// runs it whenever it is built, and launch once for battles started by name.
void loadGoldAniamtion();
