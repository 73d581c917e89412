// What the desktop offers in place of a phone's services: controller rumble for
// vibration, a sound switch the host sets, and the folder screenshots go to.
#pragma once

#include <string>

namespace kite {

class Device {
public:
    // Rumbles every open game controller for `milliseconds`; false when none is open.
    static bool vibrate(long long milliseconds);
    // Whether the host lets the game make sound (`--mute` turns it off).
    static void setSoundEnabled(bool enabled);
    static bool isSoundEnabled();
    // Where screenshots are written; empty until the game says.
    static void setScreenshotDirectory(const std::string& path);
    static const std::string& getScreenshotDirectory();
};

} // namespace kite
