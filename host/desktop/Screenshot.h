// Screenshots from the window: the next drawn frame, written as PNG once the frame is
// complete (a custom command at the largest global z).
#pragma once

#include <string>

// Writes the next drawn frame to `path`; logs where it went, or why it could not.
void requestScreenshot(const std::string& path);
// A fresh name in the game's screenshot folder (else the writable path), by frame.
std::string nextScreenshotPath();
