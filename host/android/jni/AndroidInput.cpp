// Input from HostActivity: touches in surface pixels and the back key, handed to the
// director's dispatcher on the GL thread.
#include "kite/Director.h"
#include "kite/EventDispatcher.h"
#include "kite/Log.h"

#include <jni.h>

namespace {
// Touch actions as HostActivity sends them.
enum TouchAction { kTouchDown = 0, kTouchMove = 1, kTouchUp = 2, kTouchCancel = 3 };
} // namespace

extern "C" {

// `x`, `y` in surface pixels, origin top-left.
JNIEXPORT void JNICALL Java_org_skyraid_HostActivity_nativeTouch(JNIEnv*, jclass, jint action, jint id,
                                                                 jfloat x, jfloat y) {
    kite::Director* director = kite::Director::getInstance();
    kite::Vec2 point = director->convertFramePointToDesign(kite::Vec2(x, y));
    kite::EventDispatcher* dispatcher = director->getEventDispatcher();
    switch (action) {
    case kTouchDown:
        dispatcher->dispatchTouchBegan(id, point);
        break;
    case kTouchMove:
        dispatcher->dispatchTouchMoved(id, point);
        break;
    case kTouchUp:
        dispatcher->dispatchTouchEnded(id, point);
        break;
    case kTouchCancel:
        dispatcher->dispatchTouchCancelled(id, point);
        break;
    default:
        kite::log("AndroidHost: unknown touch action %d", static_cast<int>(action));
    }
}

JNIEXPORT void JNICALL Java_org_skyraid_HostActivity_nativeBackKey(JNIEnv*, jclass) {
    kite::EventDispatcher* dispatcher = kite::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchKey(kite::EventKeyboard::KeyCode::KEY_BACK, true);
    dispatcher->dispatchKey(kite::EventKeyboard::KeyCode::KEY_BACK, false);
}

} // extern "C"
