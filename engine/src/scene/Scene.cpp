// Scenes and layers cover the visible area and are placed by their corner.
#include "kite/Scene.h"

#include "kite/Director.h"
#include "kite/Layer.h"

namespace kite {

namespace {

void coverVisibleArea(Node* node) {
    node->setIgnoreAnchorPointForPosition(true);
    node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    node->setContentSize(Director::getInstance()->getVisibleSize());
}

} // namespace

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    coverVisibleArea(this);
    return true;
}

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    coverVisibleArea(this);
    return true;
}

} // namespace kite
