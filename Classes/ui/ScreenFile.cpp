#include "ui/ScreenFile.h"

#include "data/GlobalSizes.h"

#include "kite/SceneReader.h"

namespace {
constexpr float kFrameDesignHeight = 800;
}

float frontEndScale() {
    return g_visibleSize.height / kFrameDesignHeight;
}

kite::Node* loadScreenFile(const std::string& file) {
    return kite::SceneReader::createNode(file, g_visibleSize);
}
