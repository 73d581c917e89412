// What a battle reads before its first frame: the scene files, particle descriptions, fonts
// and sound effects its effects, pickups, bosses and panels show and play, so that the frame
// that first shows one reads and parses nothing. Depends on the engine's caches only; it
// builds no node.
#pragma once

// Reads the battle's art folders into the engine's caches; a file already cached costs a lookup.
void preloadBattleFiles();
