// The bridge on Android: static methods of the host activity, reached through JNI,
// and the native exit entry the activity calls back.
#include "platform/PlatformBridge.h"

#include "kite/Director.h"
#include "kite/JniHelper.h"

#include <string>

namespace {

std::string& hostClass() {
    static std::string name = "org/skyraid/HostActivity";
    return name;
}

} // namespace

void setHostActivityClassName(const char* className) {
    hostClass() = className;
}

void vibrateJNI(long long milliseconds) {
    kite::JniHelper::callStaticVoidMethod(hostClass().c_str(), "vibrate", "(J)V",
                                          static_cast<jlong>(milliseconds));
}

bool isMusicEnabled() {
    return kite::JniHelper::callStaticBooleanMethod(hostClass().c_str(), "isMusicEnabled", "()Z");
}

bool exitGame() {
    return kite::JniHelper::callStaticBooleanMethod(hostClass().c_str(), "exitGame", "()Z");
}

void setScreenShotPath(const char* path) {
    kite::JniHelper::callStaticVoidMethodWithString(hostClass().c_str(), "setScreenShotPath",
                                                    path ? path : "");
}

// Called by the activity to end the game: the director stops after this frame.
extern "C" JNIEXPORT void JNICALL Java_org_skyraid_HostActivity_nativeExitGame(JNIEnv*, jclass) {
    kite::Director::getInstance()->end();
}
