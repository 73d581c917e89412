// The name dialog: a generated name, re-drawn by its button, kept when accepted.
#include "ui/UserNameLayer.h"

#include "ui/FrontEndFixture.h"

#include "kite/ui/TextBMFont.h"

#include <set>

namespace {

// Drives the name dialog through the running front end: it launches at the dialog, taps its
// buttons, then compares the text last shown with what DataManager and the saved profile hold.
class UserNameLayerTest : public FrontEndTest {
protected:
    // Searches the running scene's direct children by type on each call, so null means the dialog
    // has closed.
    UserNameLayer* dialog() const {
        for (kite::Node* child : running()->getChildren())
            if (auto* layer = dynamic_cast<UserNameLayer*>(child))
                return layer;
        return nullptr;
    }
};

TEST_F(UserNameLayerTest, ANameIsDrawnRedrawnAndKeptWhenAccepted) {
    ASSERT_NO_FATAL_FAILURE(launch("name"));
    m_harness.step(15);
    ASSERT_NE(dialog(), nullptr);
    kite::ui::TextBMFont* name = dialog()->getNameText();
    std::set<std::string> drawn = {name->getString()};
    EXPECT_FALSE(name->getString().empty());
    for (int i = 0; i < 6; ++i) {
        tapAndStep("Button_random");
        EXPECT_FALSE(name->getString().empty());
        drawn.insert(name->getString());
    }
    EXPECT_GE(drawn.size(), 3u) << "each draw may give another name";
    // Copied before the tap, because accepting takes away the dialog that owns the text node.
    const std::string chosen = name->getString();
    tapAndStep("Button_ok");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(DataManager::getInstance()->getUserName(), chosen);
    // Dropping the instance makes the next read come from the saved profile, not from memory.
    kite::UserDefault::destroyInstance();
    EXPECT_EQ(kite::UserDefault::getInstance()->getStringForKey("userName", ""), chosen);
}

} // namespace
