// The bridge on the desktop: controller rumble, the host's sound switch, the
// director's end, and the folder F12 screenshots go to.
#include "platform/PlatformBridge.h"

#include "kite/Device.h"
#include "kite/Director.h"
#include "kite/Log.h"

void setHostActivityClassName(const char* className) {
    (void)className;
}

void vibrateJNI(long long milliseconds) {
    if (!kite::Device::vibrate(milliseconds))
        kite::logVerbose("vibrate %lld ms", milliseconds);
}

bool isMusicEnabled() {
    return kite::Device::isSoundEnabled();
}

bool exitGame() {
    kite::Director::getInstance()->end();
    return true;
}

void setScreenShotPath(const char* path) {
    kite::Device::setScreenshotDirectory(path ? path : "");
}
