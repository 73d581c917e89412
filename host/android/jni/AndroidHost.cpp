// The native side of the Android host: the VM hand-over and the GL thread's calls
// from HostActivity for the surface, frames, pause and resume (input is in
// AndroidInput.cpp). Every entry runs on the GL thread, the engine's one thread.
#include "kite/Director.h"
#include "kite/FileUtils.h"
#include "kite/GLES2Backend.h"
#include "kite/JniHelper.h"
#include "kite/Log.h"
#include "kite/Random.h"
#include "kite/Renderer.h"

#include "ui/GameApp.h"

#include <jni.h>

#include <ctime>
#include <memory>
#include <string>

namespace {

GameApp& app() {
    static GameApp instance;
    return instance;
}

bool& launched() {
    static bool value = false;
    return value;
}

} // namespace

extern "C" {

JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    kite::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_6;
}

// The GL surface exists (again): a new context needs a new backend; the first one
// also launches the game with the unpacked assets and the app's data folder.
JNIEXPORT void JNICALL Java_org_skyraid_HostActivity_nativeSurfaceCreated(JNIEnv* env, jclass, jint width,
                                                                          jint height, jstring assetsDir,
                                                                          jstring dataDir) {
    kite::Director* director = kite::Director::getInstance();
    director->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    std::string error;
    std::unique_ptr<kite::RenderBackend> backend = kite::createGLES2Backend(&error);
    if (!backend)
        kite::log("AndroidHost: no GLES2 backend: %s", error.c_str());
    director->getRenderer()->setBackend(std::move(backend));
    if (launched())
        return;
    kite::FileUtils::getInstance()->setAssetsRoot(kite::JniHelper::toUtf8(env, assetsDir));
    kite::FileUtils::getInstance()->setWritablePath(kite::JniHelper::toUtf8(env, dataDir));
    kite::Random::getInstance().setSeed(static_cast<long long>(std::time(nullptr)));
    launched() = app().applicationDidFinishLaunching();
}

JNIEXPORT void JNICALL Java_org_skyraid_HostActivity_nativeSurfaceChanged(JNIEnv*, jclass, jint width,
                                                                          jint height) {
    kite::Director::getInstance()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

// One displayed frame is one logic tick of 1/60 s; false once the game has ended.
JNIEXPORT jboolean JNICALL Java_org_skyraid_HostActivity_nativeDrawFrame(JNIEnv*, jclass) {
    kite::Director* director = kite::Director::getInstance();
    if (!launched() || director->isEnded())
        return JNI_FALSE;
    if (director->isAnimating())
        director->mainLoop();
    return director->isEnded() ? JNI_FALSE : JNI_TRUE;
}

JNIEXPORT void JNICALL Java_org_skyraid_HostActivity_nativePause(JNIEnv*, jclass) {
    if (launched())
        app().applicationDidEnterBackground();
}

JNIEXPORT void JNICALL Java_org_skyraid_HostActivity_nativeResume(JNIEnv*, jclass) {
    if (launched())
        app().applicationWillEnterForeground();
}

} // extern "C"
