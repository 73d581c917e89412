// Screen capture on the renderer's last command of the frame.
#include "platform/ScreenCapture.h"

#include "kite/Director.h"
#include "kite/Renderer.h"
#include "kite/Scene.h"
#include "kite/Texture2D.h"

#include <cfloat>

namespace {
// The battle HUD's tag in every battle scene.
constexpr int kHudTag = 10;
} // namespace

void captureMyScreen(const CaptureCallback& callback, kite::Texture2D* texture) {
    kite::Director* director = kite::Director::getInstance();
    if (kite::Scene* scene = director->getRunningScene())
        if (kite::Node* hud = scene->getChildByTag(kHudTag))
            hud->setVisible(false);
    // The largest global z runs after everything else the frame draws.
    director->getRenderer()->addCustomCommand(FLT_MAX,
                                              [callback, texture] { onMyCaptureScreen(callback, texture); });
}

void onMyCaptureScreen(const CaptureCallback& callback, kite::Texture2D* texture) {
    // The backend reads with a pack alignment of 1 and flips the rows, so the first
    // row is the top of the screen.
    kite::FrameCapture frame = kite::Director::getInstance()->getRenderer()->readFrame();
    bool success = frame.isValid();
    if (success && texture) {
        kite::Size size(static_cast<float>(frame.width), static_cast<float>(frame.height));
        success =
            texture->initWithData(frame.pixels.data(), frame.pixels.size(),
                                  kite::Texture2D::PixelFormat::RGBA8888, frame.width, frame.height, size);
    }
    if (callback)
        callback(success, texture);
}
