// The battle's still: the next drawn frame, without the HUD, copied into a texture
// for the pause, lose and tutorial scenes to show behind them.
#pragma once

#include <functional>

namespace kite {
class Texture2D;
}

// Called during the next frame's drawing with the outcome and the caller's texture.
using CaptureCallback = std::function<void(bool success, kite::Texture2D* texture)>;

// Hides the running scene's HUD (its child with tag 10) and asks for the next frame
// to be read into `texture` once everything else is drawn. The caller keeps
// `texture` alive until `callback` has run.
void captureMyScreen(const CaptureCallback& callback, kite::Texture2D* texture);

// The capture itself, run by the renderer with the frame drawn: the frame's pixels,
// top row first, become `texture`'s content (frame size in pixels).
void onMyCaptureScreen(const CaptureCallback& callback, kite::Texture2D* texture);
