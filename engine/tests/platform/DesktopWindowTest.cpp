// The desktop window on a real display server (Xvfb in CI, through the "window"
// test): frames drawn by the GL ES 2 backend, SDL input events arriving as touches and
// keys, and a close request ending the director. Skipped where no display exists.
#include "kite/DesktopWindow.h"

#include "kite/Director.h"
#include "kite/EventDispatcher.h"
#include "kite/EventListener.h"
#include "kite/GLES2Backend.h"
#include "kite/LayerColor.h"
#include "kite/Renderer.h"
#include "kite/Scene.h"
#include "kite/Touch.h"
#include "kite/testing/Harness.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using kite::Director;
using kite::Vec2;
using KeyCode = kite::EventKeyboard::KeyCode;

// One touch callback as it arrived. The values are copied out of the Touch, so a test can push a
// batch of events, run a frame and check the calls in order afterwards.
struct Seen {
    std::string what;
    int id;
    Vec2 location;
};

// The "window" test sets KITE_REQUIRE_WINDOW, so that a display that failed to start
// fails the run instead of skipping it.
bool windowRequired() {
    const char* required = std::getenv("KITE_REQUIRE_WINDOW");
    // The value must be exactly "1": with the variable unset, empty or set to "0", a missing
    // display skips the tests. The null check comes first because a std::string cannot be built
    // from a null pointer.
    return required && std::string(required) == "1";
}

// Each test pushes synthetic SDL events into SDL's own queue, runs frame() so that the window
// polls them and the director steps, then checks what the listeners noted in `seen` and `pressed`.
struct DesktopWindowFixture : ::testing::Test {
    // FAIL and GTEST_SKIP inside openWindow return from that helper alone, so listen() runs even
    // without a window; it needs just the director. GoogleTest then leaves out the test body.
    void SetUp() override {
        openWindow(kite::DesktopWindowOptions());
        listen();
    }

    // Also called by a test to replace the window SetUp opened. Such a caller must first take the
    // old backend off the renderer, since its GL objects belong to the context that goes away with
    // the old window.
    void openWindow(const kite::DesktopWindowOptions& options) {
        std::string error;
        // The old window is gone before the new one opens, so the two do not exist side by side.
        window.reset();
        window = kite::DesktopWindow::open(options, error);
        if (!window && windowRequired())
            FAIL() << "no window: " << error;
        if (!window)
            GTEST_SKIP() << "no window here: " << error;
        kite::Size pixels = window->getDrawableSize();
        // The tests' coordinates count on one pixel per design unit, so another size stops the
        // setup here.
        ASSERT_EQ(pixels, kite::Size(480, 800)) << "the window has the design's shape and size";
        std::string backendError;
        std::unique_ptr<kite::RenderBackend> backend = kite::createGLES2Backend(&backendError);
        ASSERT_TRUE(backend) << backendError;
        Director::getInstance()->getRenderer()->setBackend(std::move(backend));
    }

    void listen() {
        auto* touches = kite::EventListenerTouchOneByOne::create();
        // Builds the callbacks that differ just in the word they record. `what` is kept as a
        // pointer, which is fine for the string literals passed below.
        auto note = [this](const char* what) {
            return [this, what](kite::Touch* touch, kite::Event*) {
                seen.push_back({what, touch->getID(), touch->getLocation()});
            };
        };
        // Written out because this callback returns a bool, unlike those from `note`. Returning
        // true accepts the touch, and the tests rely on the moved, ended and cancelled calls that
        // follow.
        touches->onTouchBegan = [this](kite::Touch* touch, kite::Event*) {
            seen.push_back({"began", touch->getID(), touch->getLocation()});
            return true;
        };
        touches->onTouchMoved = note("moved");
        touches->onTouchEnded = note("ended");
        touches->onTouchCancelled = note("cancelled");
        auto* keys = kite::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode code, kite::Event*) { pressed.push_back(code); };
        kite::EventDispatcher* events = Director::getInstance()->getEventDispatcher();
        events->addEventListenerWithFixedPriority(touches, 1);
        events->addEventListenerWithFixedPriority(keys, 1);
    }

    // What the host does per displayed frame, with one tick.
    void frame() {
        // The order matters: polling updates which keys are held, the virtual drag turns them into
        // touches, the step lets the scene react and draws it, and the swap shows the result.
        window->pollEvents();
        window->stepVirtualDrag();
        harness.step(1);
        window->swapBuffers();
    }

    // The display server resizes a window in its own time: frames until `done`, at most a second.
    bool framesUntil(const std::function<bool()>& done) {
        // The condition is tested before each frame, so nothing runs if it already holds, and once
        // more after the loop, so that a change made by the 60th frame still counts.
        for (int i = 0; i < 60 && !done(); ++i) {
            frame();
            SDL_Delay(5);
        }
        return done();
    }

    // SDL copies the event into its queue and returns 1; 0 means an event filter dropped it and a
    // negative value is an error.
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // x and y are window coordinates with the origin at the top left, as SDL reports them, so y
    // runs opposite to the design's.
    static void pushMouseButton(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.button.type = type;
        event.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        push(event);
    }
    static void pushMouseMotion(int x, int y) {
        SDL_Event event{};
        event.motion.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        event.motion.x = x;
        event.motion.y = y;
        push(event);
    }
    // x and y are fractions of the window from 0 to 1, measured from the top left. All fingers
    // share one touch device and are told apart by `finger`.
    static void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.tfinger.type = type;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        push(event);
    }
    static void pushPadButton(Uint32 type, Uint8 button) {
        SDL_Event event{};
        event.cbutton.type = type;
        event.cbutton.button = button;
        event.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        push(event);
    }
    static void pushKey(Uint32 type, SDL_Keycode sym) {
        SDL_Event event{};
        event.key.type = type;
        event.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = sym;
        // The scancode is derived from the keycode, so the event is consistent whichever of the
        // two its reader looks at.
        event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        push(event);
    }

    // Outlives the harness, whose director (destroyed with it) holds the GL backend.
    std::unique_ptr<kite::DesktopWindow> window;
    kite::testing::Harness harness;
    std::vector<Seen> seen;
    std::vector<KeyCode> pressed;
};

TEST_F(DesktopWindowFixture, DrawsFramesWithTheGLES2Backend) {
    EXPECT_TRUE(window->isGLES()) << window->getContextDescription();
    kite::Scene* scene = kite::Scene::create();
    scene->addChild(kite::LayerColor::create(kite::Color4B(200, 30, 40, 255)));
    harness.run(scene);
    for (int i = 0; i < 3; ++i) {
        window->pollEvents();
        harness.step(1);
        // Read before swapBuffers, because the back buffer's contents are undefined after a swap.
        kite::FrameCapture drawn = Director::getInstance()->getRenderer()->readFrame();
        ASSERT_TRUE(drawn.isValid());
        EXPECT_EQ(drawn.pixelAt(240, 400), kite::Color4B(200, 30, 40, 255)) << "frame " << i;
        window->swapBuffers();
    }
}

TEST_F(DesktopWindowFixture, WithoutGLESADesktopGLContextRunsTheSameShaders) {
    // The backend must go while its context still exists; openWindow destroys that window first.
    Director::getInstance()->getRenderer()->setBackend(nullptr);
    kite::DesktopWindowOptions options;
    options.allowGLES = false;
    openWindow(options);
    // A skip or failure in openWindow ends just that helper, so the test has to leave by itself
    // before using a null window.
    if (!window)
        return;
    EXPECT_FALSE(window->isGLES());
    EXPECT_NE(window->getContextDescription().find("OpenGL 2.1"), std::string::npos)
        << window->getContextDescription();
    kite::Scene* scene = kite::Scene::create();
    scene->addChild(kite::LayerColor::create(kite::Color4B(10, 220, 90, 255)));
    harness.run(scene);
    window->pollEvents();
    harness.step(1);
    EXPECT_EQ(Director::getInstance()->getRenderer()->readFrame().pixelAt(100, 700),
              kite::Color4B(10, 220, 90, 255));
}

TEST_F(DesktopWindowFixture, TheLeftMouseButtonIsTouchZeroInDesignUnits) {
    harness.run(kite::Scene::create());
    frame();
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 120, 200);
    pushMouseMotion(130, 180);
    pushMouseButton(SDL_MOUSEBUTTONUP, 130, 180);
    // Four events go in but three records are expected.
    pushMouseMotion(300, 300); // Hovering with the button up is no touch.
    frame();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].what, "began");
    EXPECT_EQ(seen[0].id, 0);
    // The press was 200 down from the top of an 800-high window: 800 - 200 = 600. The move to 180
    // gives 620 in the same way.
    EXPECT_EQ(seen[0].location, Vec2(120, 600)) << "origin bottom-left in design units";
    EXPECT_EQ(seen[1].what, "moved");
    EXPECT_EQ(seen[1].location, Vec2(130, 620));
    EXPECT_EQ(seen[2].what, "ended");
}

// Id 0 is the mouse's, so fingers start at 1. SDL's finger ids are arbitrary numbers: 7001 becomes
// 1, 7002 becomes 2, and once 7001 lifts, 7003 takes over 1.
TEST_F(DesktopWindowFixture, TouchScreenFingersAreTouchesFromOneUp) {
    harness.run(kite::Scene::create());
    pushFinger(SDL_FINGERDOWN, 7001, 0.5f, 0.25f);
    pushFinger(SDL_FINGERDOWN, 7002, 0.25f, 0.5f);
    pushFinger(SDL_FINGERUP, 7001, 0.5f, 0.25f);
    pushFinger(SDL_FINGERDOWN, 7003, 0.75f, 0.75f);
    frame();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].id, 1);
    // 0.5 x 480 = 240 across, and 0.25 from the top is (1 - 0.25) x 800 = 600 up.
    EXPECT_EQ(seen[0].location, Vec2(240, 600)) << "finger positions are fractions of the window";
    EXPECT_EQ(seen[1].id, 2);
    EXPECT_EQ(seen[2].what, "ended");
    EXPECT_EQ(seen[3].id, 1) << "a lifted finger's id is free again";
    EXPECT_EQ(seen[3].location, Vec2(360, 200));
}

TEST_F(DesktopWindowFixture, EscapeIsTheBackKeyAndArrowsDriveTheVirtualDrag) {
    harness.run(kite::Scene::create());
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    pushKey(SDL_KEYUP, SDLK_ESCAPE);
    pushKey(SDL_KEYDOWN, SDLK_RIGHT);
    pushKey(SDL_KEYDOWN, SDLK_w);
    // Two frames with both keys held give the drag time to begin and move twice; the release then
    // has to cancel it, not end it.
    frame();
    frame();
    pushKey(SDL_KEYUP, SDLK_RIGHT);
    pushKey(SDL_KEYUP, SDLK_w);
    frame();

    pushPadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B);
    frame();
    // Releases add nothing, as the listener sets just onKeyPressed.
    ASSERT_EQ(pressed.size(), 3u) << "Escape, the right arrow (W steers but is no key code), B";
    EXPECT_EQ(pressed[0], KeyCode::KEY_BACK);
    EXPECT_EQ(pressed[1], KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(pressed[2], KeyCode::KEY_BACK);
    // Pins the number as well as the name, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(KeyCode::KEY_BACK), 6);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].what, "began");
    EXPECT_EQ(seen[0].id, kite::VirtualDrag::kTouchId);
    EXPECT_EQ(seen[1].what, "moved");
    EXPECT_GT(seen[2].location.x, seen[1].location.x);
    EXPECT_GT(seen[2].location.y, seen[1].location.y) << "right and up at once";
    EXPECT_EQ(seen[3].what, "cancelled");
}

TEST_F(DesktopWindowFixture, F11TogglesFullscreen) {
    harness.run(kite::Scene::create());
    pushKey(SDL_KEYDOWN, SDLK_F11);
    pushKey(SDL_KEYUP, SDLK_F11);
    frame();
    EXPECT_TRUE(window->isFullscreen());

    // The screen is wider than the design's shape: the game is a centred column of it, showing
    // the design height, and a click in the middle of the screen is the middle of the design.
    const kite::Size screen = window->getDrawableSize();
    Director* director = Director::getInstance();
    // Compares the two aspect ratios without dividing. A 1280 x 720 screen gives 1,024,000 against
    // 345,600 and is wider; a screen of exactly 480 x 800 gives equal products and skips this
    // block.
    if (screen.width * 800 > screen.height * 480) {
        const kite::Rect column = window->getFrameRect();
        EXPECT_GT(column.origin.x, 0);
        // The director learns of the new size through window events, which may take several frames
        // to arrive.
        EXPECT_TRUE(framesUntil([&] { return director->getFrameSize() == column.size; }));
        EXPECT_EQ(director->getFrameSize(), column.size);
        EXPECT_EQ(director->getFrameOrigin().x, static_cast<int>(column.origin.x));
        EXPECT_NEAR(director->getVisibleSize().height, 800, 2);
        pushMouseButton(SDL_MOUSEBUTTONDOWN, static_cast<int>(column.getMidX()),
                        static_cast<int>(screen.height / 2));
        pushMouseButton(SDL_MOUSEBUTTONUP, static_cast<int>(column.getMidX()),
                        static_cast<int>(screen.height / 2));
        frame();
        ASSERT_FALSE(seen.empty());
        EXPECT_NEAR(seen[0].location.x, 240, 1);
        // Measured against the visible height, not a fixed 400, because fitting the column to
        // whole pixels can shift that height slightly.
        EXPECT_NEAR(seen[0].location.y, director->getVisibleSize().height / 2, 1);
    }

    // The key press alone toggles: the earlier press and release together switched the mode once.
    pushKey(SDL_KEYDOWN, SDLK_F11);
    frame();
    EXPECT_FALSE(window->isFullscreen());
    // Without a window manager the server may leave the window at the screen's size: whatever
    // size it ends at, the frame follows it.
    EXPECT_TRUE(framesUntil([&] { return director->getFrameSize() == window->getFrameRect().size; }));
    const kite::Rect after = window->getFrameRect();
    EXPECT_EQ(director->getFrameOrigin().x, static_cast<int>(after.origin.x));
    EXPECT_TRUE(pressed.empty()) << "F11 is the window's, not the game's";
}

TEST_F(DesktopWindowFixture, AWindowMadeTallerShowsTheLaunchFrameInABandBetweenBars) {
    harness.run(kite::Scene::create());
    frame();
    Director* director = Director::getInstance();
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 480, 1000);
    EXPECT_TRUE(framesUntil([&] { return window->getDrawableSize() == kite::Size(480, 1000); }));
    // The numbers below hold for this size alone, so the test stops if the server chose another.
    ASSERT_EQ(window->getDrawableSize(), kite::Size(480, 1000)) << "the server kept the window's size";
    // The drawable may take the new size before the window's event for it arrives.
    EXPECT_TRUE(framesUntil([&] { return director->getFrameOrigin().y != 0; }));
    EXPECT_EQ(director->getFrameSize(), kite::Size(480, 800));
    // The 200 spare rows are split evenly: (1000 - 800) / 2 = 100 below the band and 100 above it.
    EXPECT_EQ(window->getFrameRect(), kite::Rect(0, 100, 480, 800));
    EXPECT_EQ(director->getFrameOrigin().y, 100);
    EXPECT_EQ(director->getVisibleSize(), kite::Size(480, 800)) << "the HUD's top line is the window's";
    // A click on the band's top row is the top of the design, not 100 units below it.
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 240, 100);
    pushMouseButton(SDL_MOUSEBUTTONUP, 240, 100);
    frame();
    ASSERT_FALSE(seen.empty());
    // Window row 100 is row 0 of the band once the upper bar is taken off, so the design y is 800
    // - 0 = 800.
    EXPECT_EQ(seen[0].location, Vec2(240, 800));
}

TEST_F(DesktopWindowFixture, ClosingTheWindowEndsTheDirector) {
    harness.run(kite::Scene::create());
    frame();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // A single frame must carry the request all the way: the window notes it while polling, and
    // the director has ended by the time the frame is over.
    frame();
    EXPECT_TRUE(window->isCloseRequested());
    EXPECT_TRUE(Director::getInstance()->isEnded());
}

} // namespace
