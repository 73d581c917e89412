// PNG screenshots through the renderer's read-back.
#include "Screenshot.h"

#include "OutputFolders.h"

#include "kite/Device.h"
#include "kite/Director.h"
#include "kite/FileUtils.h"
#include "kite/Image.h"
#include "kite/Log.h"
#include "kite/Renderer.h"

#include <cfloat>
#include <cstdio>

void requestScreenshot(const std::string& path) {
    kite::Renderer* renderer = kite::Director::getInstance()->getRenderer();
    // The path is captured by copy because the command runs later, when the frame is drawn and the
    // caller's string may be gone. A failure of the folder or of the PNG ends in the second log
    // line with its error.
    renderer->addCustomCommand(FLT_MAX, [renderer, path] {
        std::string error;
        // Made here too: nothing else makes F12's folder, and the flag's may have gone since launch.
        if (makeParentFolders("screenshot", path, error) &&
            kite::writePNG(path, renderer->readFrame(), &error))
            kite::log("skyraid: screenshot %s", path.c_str());
        else
            kite::log("skyraid: no screenshot: %s", error.c_str());
    });
}

std::string nextScreenshotPath() {
    std::string folder = kite::Device::getScreenshotDirectory();
    if (folder.empty())
        folder = kite::FileUtils::getInstance()->getWritablePath();
    if (folder.back() != '/')
        folder += '/';
    char name[48];
    // The frame number is padded to eight digits, so frame 1234 gives skyraid-00001234.png and
    // names sort in frame order up to that width.
    std::snprintf(name, sizeof(name), "skyraid-%08lu.png", kite::Director::getInstance()->getTotalFrames());
    return folder + name;
}
