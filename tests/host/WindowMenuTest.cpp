// The menus in a real desktop window (Xvfb in the "window" tests): a left click on a
// button does what a tap does, and Escape is the back key. Skipped where no display exists.
#include "data/DataManager.h"
#include "ui/GameApp.h"
#include "ui/MenuScene.h"
#include "ui/MissionSceneNew.h"
#include "ui/PlaneChosenScene.h"

#include "kite/Clock.h"
#include "kite/DesktopWindow.h"
#include "kite/Device.h"
#include "kite/Director.h"
#include "kite/GLES2Backend.h"
#include "kite/Log.h"
#include "kite/Renderer.h"
#include "kite/Scene.h"
#include "kite/UserDefault.h"
#include "kite/testing/Harness.h"
#include "kite/testing/UiDriver.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Feeds the initializer of `m_harness`, which is built before `SetUp` runs, so the assets root has
// to be known this early.
kite::testing::HarnessOptions windowHarnessOptions() {
    kite::testing::HarnessOptions options;
    options.assetsRoot = SKYRAID_BUILT_ASSETS_DIR;
    return options;
}

// The members are built without a window; `SetUp` opens it and then launches the app. Input takes
// the path of real input: `click` and `escape` put SDL events in the queue, and `frames` polls
// them and steps the game.
class WindowMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        kite::setLogToStderr(false);
        std::string error;
        m_window = kite::DesktopWindow::open(kite::DesktopWindowOptions(), error);
        const char* required = std::getenv("KITE_REQUIRE_WINDOW");
        // The variable has to be exactly "1" to turn a missing window from a skip into a failure.
        // Both outcomes return from `SetUp`, and GoogleTest then leaves out the test body but
        // still calls `TearDown`, which therefore must not use `m_window`.
        if (!m_window && required && std::string(required) == "1")
            FAIL() << "no window: " << error;
        if (!m_window)
            GTEST_SKIP() << "no window here: " << error;
        // GL calls need a current context, so this has to come after the window is open.
        std::unique_ptr<kite::RenderBackend> backend = kite::createGLES2Backend(&error);
        ASSERT_TRUE(backend) << error;
        kite::Director::getInstance()->getRenderer()->setBackend(std::move(backend));
        kite::Device::setSoundEnabled(false);
        // Today's sign-in done, so that the menu opens no sign-in dialog.
        kite::Clock::getInstance().setFixedTime(kite::LocalTime{2026, 6, 1, 10, 0, 0, 1, 151});
        kite::UserDefault* store = kite::UserDefault::getInstance();
        store->setIntegerForKey("signMonth", 6);
        store->setIntegerForKey("signDay", 1);
        ASSERT_TRUE(store->flush());
        DataManager::purge();
        ASSERT_TRUE(m_app.applicationDidFinishLaunching());
        frames(1);
    }
    // The clock and the sound switch are shared by the whole process, so they are put back for the
    // tests that run later.
    void TearDown() override {
        DataManager::purge();
        kite::Device::setSoundEnabled(true);
        kite::Clock::getInstance().clearFixedTime();
    }

    // What the window host does per displayed frame, with one tick each.
    void frames(int count) {
        // The end is checked before each frame: once Escape on the menu has ended the director,
        // the remaining frames are dropped.
        for (int i = 0; i < count && !kite::Director::getInstance()->isEnded(); ++i) {
            // Polling comes before the step so that events queued by a test reach the game in this
            // very frame.
            m_window->pollEvents();
            m_harness.step(1);
            m_window->swapBuffers();
        }
    }
    // Looks at the direct children of the running scene and returns the first one of type T, or
    // null when there is none or no scene runs.
    template <class T> T* screen() const {
        kite::Scene* scene = kite::Director::getInstance()->getRunningScene();
        for (kite::Node* child : scene ? scene->getChildren() : kite::Vector<kite::Node*>())
            if (auto* layer = dynamic_cast<T*>(child))
                return layer;
        return nullptr;
    }
    // SDL copies the event into its queue and returns 1 when it was added; 0 means an event filter
    // dropped it, a negative value an error.
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // A left click at a design point; the window has the design's size, y pointing down.
    void click(const std::string& control) {
        kite::Vec2 at;
        // A failed assertion leaves `click` but not the test that called it, which goes on to its
        // own next check.
        ASSERT_TRUE(m_ui.centreOf(control, at)) << control;
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.button.type = type;
            event.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = static_cast<int>(at.x);
            // A control centred at design height 700 is clicked at 100 from the top.
            event.button.y = static_cast<int>(800 - at.y);
            push(event);
        }
        frames(2);
    }
    void escape() {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.key.type = type;
            event.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            // A real key press carries both the key symbol and the scancode, so both are filled
            // in.
            event.key.keysym.sym = SDLK_ESCAPE;
            event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            push(event);
        }
        frames(2);
    }

    // Outlives the harness, whose director (destroyed with it) holds the GL backend.
    std::unique_ptr<kite::DesktopWindow> m_window;
    kite::testing::Harness m_harness{windowHarnessOptions()};
    // Built from `m_harness`, so it has to be declared after it.
    kite::testing::UiDriver m_ui{m_harness};
    GameApp m_app;
};

TEST_F(WindowMenuTest, ClicksPressButtonsAndEscapeGoesBackOnEveryScreen) {
    frames(280); // The intro.
    ASSERT_NE(screen<MenuScene>(), nullptr);
    click("Button_story");
    ASSERT_NE(screen<PlaneChosenScene>(), nullptr)
        << "a click on the campaign button opened the hero selection";
    click("Button_start");
    ASSERT_NE(screen<MissionSceneNew>(), nullptr);
    escape();
    ASSERT_NE(screen<PlaneChosenScene>(), nullptr) << "Escape on the map went back";
    escape();
    ASSERT_NE(screen<MenuScene>(), nullptr) << "and on the hero selection";
    click("Button_Exit");
    EXPECT_NE(m_ui.find("bg/Button_get"), nullptr) << "the exit dialog opened";
    // The dialog gets 13 frames before its button is clicked, and 13 more before it is expected to
    // be gone.
    frames(13);
    click("bg/Button_back");
    frames(13);
    EXPECT_EQ(m_ui.find("bg/Button_get"), nullptr);
    // Has to be the last step, as `frames` does nothing after the director has ended.
    escape();
    EXPECT_TRUE(kite::Director::getInstance()->isEnded()) << "Escape on the menu quits";
}

} // namespace
