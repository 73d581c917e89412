// The player's music and effects volumes: kept in the profile, applied to the audio engine,
// and changed in the desktop window with F7/F8 (effects down/up) and F9/F10 (music down/up).
#pragma once

// Sets the audio engine's volumes from the profile.
void applyVolumes();
// Saves the profile after a change of volume (logged; a failed save is logged too).
void saveVolumes();
// From now on the four keys change, apply and save the volumes, a tenth at a time.
void listenForVolumeKeys();
