// Animate: which frame a sprite shows on which frame of the game, loops, delay units,
// restoring the original frame, and reversing.
#include "ActionFixture.h"

#include "kite/ActionInterval.h"
#include "kite/Animation.h"
#include "kite/RefPtr.h"
#include "kite/Sprite.h"
#include "kite/SpriteFrame.h"
#include "kite/Texture2D.h"

#include <vector>

namespace kite::testing {
namespace {

// A strip of four 16x16 pictures in one texture, and a sprite showing a fifth place.
class AnimateTest : public ActionFixture {
protected:
    // The 80 pixel strip has five places of 16. The frames take x = 0, 16, 32 and 48, and the
    // sprite starts at 64, so 64 / 16 = 4 marks the original picture and cannot be mistaken for a
    // frame of the animation.
    AnimateTest() {
        m_strip = Texture2D::create();
        m_strip->initWithSize(80, 16);
        for (int i = 0; i < 4; ++i)
            m_frames.pushBack(SpriteFrame::create(m_strip, Rect(16.f * i, 0, 16, 16)));
        m_sprite = add(Sprite::createWithTexture(m_strip, Rect(64, 0, 16, 16)));
    }

    // The index of the strip picture the sprite shows (4 for the original).
    int shown() const { return static_cast<int>(m_sprite->getTextureRect().origin.x / 16); }

    // The picture shown on each of the next `frames` frames.
    std::vector<int> run(int frames) {
        // Each entry is read after its step, so the first one is the picture after one frame; what
        // shows before that has to be checked separately.
        std::vector<int> result;
        for (int i = 0; i < frames; ++i) {
            step();
            result.push_back(shown());
        }
        return result;
    }

    // Holds the texture across frames, when the autorelease pool is drained.
    RefPtr<Texture2D> m_strip;
    Vector<SpriteFrame*> m_frames;
    Sprite* m_sprite = nullptr;
};

TEST_F(AnimateTest, EachPictureShowsForItsDelayAndTheLastStays) {
    // Two frames for each of four pictures give 8 frames. After the second frame exactly one delay
    // has passed and picture 0 still shows, so a picture changes on the frame after its delay is
    // used up. Entries 9 and 10 come after the end and show that picture 3 stays.
    auto* animation = Animation::createWithSpriteFrames(m_frames, 2.0f / 60);
    auto* animate = Animate::create(animation);
    EXPECT_FLOAT_EQ(animate->getDuration(), 8.0f / 60);
    m_sprite->runAction(animate);
    EXPECT_EQ(shown(), 4) << "nothing changes before the first frame";
    EXPECT_EQ(run(10), (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 3, 3}));
    EXPECT_EQ(m_sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, LoopsStartOverAndDelayUnitsStretchPictures) {
    auto* animation = Animation::create();
    // The last argument counts delay units. With one unit per frame a loop is 1 + 2 = 3 frames,
    // shown as 0, 1, 1. Two loops fill six frames, and the seventh repeats the last picture.
    animation->addSpriteFrame(m_frames.at(0), 1);
    animation->addSpriteFrame(m_frames.at(1), 2);
    animation->setDelayPerUnit(1.0f / 60);
    animation->setLoops(2);
    m_sprite->runAction(Animate::create(animation));
    EXPECT_EQ(run(7), (std::vector<int>{0, 1, 1, 0, 1, 1, 1}));
}

TEST_F(AnimateTest, RestoresTheOriginalFrameWhenItFinishes) {
    auto* animation = Animation::createWithSpriteFrames(m_frames, 1.0f / 60);
    animation->setRestoreOriginalFrame(true);
    m_sprite->runAction(Animate::create(animation));
    // The original comes back in the same step that finishes the animation, so the fourth entry is
    // already 4 and picture 3 is never seen.
    EXPECT_EQ(run(5), (std::vector<int>{0, 1, 2, 4, 4}));
    EXPECT_EQ(m_sprite->getContentSize(), Size(16, 16));
}

TEST_F(AnimateTest, ReverseShowsThePicturesBackwards) {
    auto* animate = Animate::create(Animation::createWithSpriteFrames(m_frames, 1.0f / 60));
    // Only the reversed action runs; the one it was made from is never started.
    m_sprite->runAction(animate->reverse());
    EXPECT_EQ(run(4), (std::vector<int>{3, 2, 1, 0}));
}

TEST_F(AnimateTest, FrameOfAnotherTextureSwitchesTextureAndSize) {
    RefPtr<Texture2D> other(Texture2D::create());
    other->initWithSize(32, 32);
    auto* animation = Animation::create();
    animation->addSpriteFrame(
        SpriteFrame::create(other, Rect(0, 0, 20, 10), false, Vec2(1, 2), Size(24, 12)));
    animation->setDelayPerUnit(0.1f);
    m_sprite->runAction(Animate::create(animation));
    step();
    EXPECT_EQ(m_sprite->getTexture(), other.get());
    EXPECT_EQ(m_sprite->getTextureRect(), Rect(0, 0, 20, 10));
    // The content size follows the frame's full size of 24x12, not the 20x10 rectangle cut from
    // the texture.
    EXPECT_EQ(m_sprite->getContentSize(), Size(24, 12));
    EXPECT_EQ(m_sprite->getOffsetPosition(), Vec2(1, 2));
}

TEST_F(AnimateTest, OnANodeThatIsNotASpriteLogsAndStillTakesItsTime) {
    LogCapture logs(true);
    Node* node = addNode();
    node->runAction(Animate::create(Animation::createWithSpriteFrames(m_frames, 0.1f)));
    // The message is already there before any step, so the target is checked when the action
    // starts on it.
    EXPECT_TRUE(logs.contains("Animate: the target is not a Sprite"));
    // Four pictures of 0.1 s take 24 frames: the action still runs after 23 and is gone after the
    // next.
    step(23);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimateTest, BadFramesAndDelaysAreRefused) {
    LogCapture logs(true);
    EXPECT_EQ(SpriteFrame::create(nullptr, Rect(0, 0, 1, 1)), nullptr);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    auto* animation = Animation::create();
    animation->addSpriteFrame(nullptr);
    // A negative delay rejects the whole frame rather than being clamped, so the list checked
    // below stays empty.
    animation->addSpriteFrame(m_frames.at(0), -1);
    animation->setDelayPerUnit(-2);
    EXPECT_TRUE(animation->getFrames().empty());
    EXPECT_EQ(animation->getDelayPerUnit(), 0);
    // One line for each refusal: the null texture, the null animation, the null frame, the
    // negative frame delay and the negative delay per unit.
    EXPECT_EQ(logs.lines().size(), 5u);
}

} // namespace
} // namespace kite::testing
