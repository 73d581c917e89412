// The gallery turns its pages with the arrow keys, a click on either half, or a swipe.
#include "ui/GalleryScene.h"

#include "ui/FrontEndFixture.h"

#include "kite/Label.h"

namespace {

// Every check compares the text of the scene's first label with an expected "Gallery n / total"
// string, so running() must hold a scene before header() is called.
class GalleryPagingTest : public FrontEndTest {
protected:
    std::string header() const {
        for (kite::Node* child : running()->getChildren())
            if (auto* label = dynamic_cast<kite::Label*>(child))
                return label->getString();
        return "";
    }
    // Reads m_pages, which stays 0 until the test has filled it from the scene's page count.
    std::string page(int n) const { return "Gallery " + std::to_string(n) + " / " + std::to_string(m_pages); }
    int m_pages = 0;
};

TEST_F(GalleryPagingTest, KeysClicksAndSwipesTurnThePages) {
    ASSERT_NO_FATAL_FAILURE(launch("gallery"));
    m_pages = GalleryScene::getPageCount();
    // With only two pages, next and previous would land on the same page and the direction checks
    // would prove nothing.
    ASSERT_GE(m_pages, 3);
    EXPECT_EQ(header(), page(1));
    m_harness.pressKey(kite::EventKeyboard::KeyCode::KEY_RIGHT_ARROW);
    m_harness.step(1);
    EXPECT_EQ(header(), page(2));
    m_harness.pressKey(kite::EventKeyboard::KeyCode::KEY_LEFT_ARROW);
    m_harness.step(1);
    m_harness.pressKey(kite::EventKeyboard::KeyCode::KEY_LEFT_ARROW);
    m_harness.step(1);
    EXPECT_EQ(header(), page(m_pages)) << "left on the first page wraps to the last";
    m_harness.tap({400, 400});
    m_harness.step(1);
    EXPECT_EQ(header(), page(1)) << "a click on the right half: the next page";
    // Moves on to page 2 first, so that the left-half tap returns to page 1 without wrapping.
    m_harness.tap({400, 400});
    m_harness.step(1);
    m_harness.tap({80, 400});
    m_harness.step(1);
    EXPECT_EQ(header(), page(1)) << "on the left half: the previous one";
    // Starts from page 1, so the previous page is the last one.
    m_harness.drag({100, 400}, {300, 400}, 5);
    m_harness.step(1);
    EXPECT_EQ(header(), page(m_pages)) << "a finger moving right brings the previous page";
    m_harness.drag({300, 400}, {100, 400}, 5);
    m_harness.step(1);
    EXPECT_EQ(header(), page(1));
}

} // namespace
