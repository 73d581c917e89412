// The game's calls into its host: vibration, the platform's sound setting, exit and
// the screenshot folder. One implementation is built per host: JNI on Android, the
// desktop one elsewhere.
#pragma once

// Vibrates the device for `milliseconds`.
void vibrateJNI(long long milliseconds);
// Whether the platform allows the game's sound; false when the host cannot say.
bool isMusicEnabled();
// Hands the exit to the host; the result is the host's and is ignored by callers.
bool exitGame();
// Tells the host where the game's screenshots live.
void setScreenShotPath(const char* path);

// The Java class the bridge calls (JNI builds); tests point it at other classes.
void setHostActivityClassName(const char* className);
