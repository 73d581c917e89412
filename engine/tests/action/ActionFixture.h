// The fixture of the action tests: a running scene on the real director, stepped in
// frames of 1/60 s, and frame numbers counted from 1 after the fixture is set up.
#pragma once

#include "kite/Director.h"
#include "kite/Node.h"
#include "kite/Scene.h"
#include "kite/testing/Harness.h"

#include <gtest/gtest.h>

namespace kite::testing {

class ActionFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    ActionFixture() {
        m_harness.run(Scene::create());
        m_harness.step();
        m_scene = Director::getInstance()->getRunningScene();
        m_base = m_harness.frame();
    }

    // Adds `node` to the running scene, so it runs its actions.
    template <class T> T* add(T* node) {
        m_scene->addChild(node);
        return node;
    }
    Node* addNode() { return add(Node::create()); }

    void step(int frames = 1) { m_harness.step(frames); }
    // From inside a callback: the number of the frame being run.
    int currentFrame() const { return static_cast<int>(m_harness.frame() - m_base) + 1; }

    Harness m_harness;
    Scene* m_scene = nullptr;
    unsigned long m_base = 0;
};

} // namespace kite::testing
