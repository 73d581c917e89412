// Launch: design resolution, frame interval, first scene.
#include "ui/GameApp.h"

#include "kite/Director.h"
#include "kite/Scene.h"

bool GameApp::applicationDidFinishLaunching() {
    kite::Director* director = kite::Director::getInstance();
    director->setDesignResolutionSize(480, 800, kite::ResolutionPolicy::FIXED_WIDTH);
    director->setAnimationInterval(1.0 / 60.0);
    kite::Scene* scene = kite::Scene::create();
    if (!scene)
        return false;
    director->runWithScene(scene);
    return true;
}

void GameApp::applicationDidEnterBackground() {
    kite::Director::getInstance()->stopAnimation();
}

void GameApp::applicationWillEnterForeground() {
    kite::Director::getInstance()->startAnimation();
}

void GameApp::describeRun(kite::RunReport& report) const {
    (void)report;
}
