// Scene files: every kind and property reaching its node, lookups by name, nested
// files, layout rules at two screen heights, and the errors of broken files.
#include "kite/SceneReader.h"

#include "UiTestFiles.h"

#include "kite/Director.h"
#include "kite/LayerColor.h"
#include "kite/ParticleSystemQuad.h"
#include "kite/Scene.h"
#include "kite/Sprite.h"
#include "kite/TextureCache.h"
#include "kite/Timeline.h"
#include "kite/ui/Button.h"
#include "kite/ui/Helper.h"
#include "kite/ui/ImageView.h"
#include "kite/ui/LoadingBar.h"
#include "kite/ui/Slider.h"
#include "kite/ui/Text.h"
#include "kite/ui/TextBMFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kite {
namespace {

// A scene file whose root is the node "Scene" (480 x 800) holding `children`.
std::string sceneFile(const std::string& children, const std::string& more = "") {
    // `children` is a comma-separated list without its brackets. `more` lands behind the closed
    // root, still inside the outer object, so it has to begin with a comma.
    return R"({"format": "kite-scene", "version": 1,
  "root": {"kind": "Node", "name": "Scene", "size": [480, 800], "children": [)" +
           children + "]}" + more + "}";
}

// A small Particle Designer file drawing "spark.png" beside it.
std::string particlePlist() {
    std::string keys;
    // These are all written as <real> values, whole numbers included. The texture name is text and
    // is added separately as a <string>.
    const std::pair<const char*, const char*> values[] = {
        {"maxParticles", "5"},
        {"duration", "-1"},
        {"emitterType", "0"},
        {"particleLifespan", "1"},
        {"angle", "90"},
        {"startParticleSize", "4"},
        {"finishParticleSize", "-1"},
        {"startColorRed", "1"},
        {"startColorGreen", "1"},
        {"startColorBlue", "1"},
        {"startColorAlpha", "1"},
        {"finishColorRed", "1"},
        {"finishColorGreen", "1"},
        {"finishColorBlue", "1"},
        {"finishColorAlpha", "0"},
        {"speed", "10"},
        {"gravityx", "0"},
        {"gravityy", "0"},
    };
    for (const auto& [key, value] : values)
        keys += std::string("<key>") + key + "</key><real>" + value + "</real>\n";
    return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n" + keys +
           "<key>textureFileName</key><string>spark.png</string>\n</dict></plist>\n";
}

// Writes the pictures and the font that the scene files name, but runs no scene; a test that needs
// frames to pass starts one itself. Several tests write different contents under the name
// "scene.csb", so parsed files must not stay cached from one test to the next.
class SceneReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.picture("pics/a.png", 40, 20);
        files.picture("pics/b.png", 40, 20);
        files.picture("pics/bar.png", 200, 10);
        files.picture("pics/ball.png", 10, 10);
        files.bitmapFont("fonts/digits.fnt");
    }

    testing::Harness harness;
    testing::UiFiles files{harness.dataDir()};
};

TEST_F(SceneReaderTest, EveryKindGetsItsProperties) {
    // The plist names "spark.png" without a folder, and the picture is written beside the plist,
    // not at the root of the data directory.
    files.picture("particle/spark.png", 8, 8);
    files.write("particle/sparks.plist", particlePlist());
    // Ten nodes cover the kinds and their properties. The values differ from what a node would
    // have anyway, such as the hero's z of 5 or the title's size of 32, so a property that is
    // dropped on the way shows up in a check below.
    files.write("scene.csb", sceneFile(R"(
    {"kind": "Sprite", "name": "hero", "tag": 7, "position": [10, 20], "anchor": [0, 1], "scale": [2, 3],
     "rotation": 45, "z": 5, "visible": false, "opacity": 128, "color": [255, 0, 0], "flipX": true,
     "blend": "additive", "picture": {"file": "pics/a.png"}},
    {"kind": "ImageView", "name": "bg", "picture": {"file": "pics/b.png"}, "size": [100, 50], "flipY": true},
    {"kind": "Button", "name": "Button_ok", "normal": {"file": "pics/a.png"},
     "pressed": {"file": "pics/b.png"},
     "title": "12", "titleFontName": "fonts/digits.fnt", "titleFontSize": 32, "enabled": false},
    {"kind": "LoadingBar", "name": "hp", "picture": {"file": "pics/bar.png"}, "percent": 25,
     "direction": "right"},
    {"kind": "Slider", "name": "Slider", "bar": {"file": "pics/bar.png"}, "ball": {"file": "pics/ball.png"},
     "percent": 30},
    {"kind": "Text", "name": "Text_name", "text": "12", "fontName": "fonts/digits.fnt", "fontSize": 32},
    {"kind": "TextBMFont", "name": "Text_gold", "text": "123", "fntFile": "fonts/digits.fnt"},
    {"kind": "LayerColor", "name": "dim", "color": [20, 20, 20], "opacity": 127, "size": [50, 60]},
    {"kind": "Particle", "name": "sparks", "file": "particle/sparks.plist", "position": [3, 4],
     "blend": "additive", "layout": {"percentY": 50}},
    {"kind": "Node", "name": "group", "cascadeOpacity": false,
     "children": [{"kind": "Sprite", "name": "deep", "picture": {"file": "pics/a.png"}}]})"));
    Node* root = SceneReader::createNode("scene.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "Scene");
    EXPECT_EQ(root->getContentSize(), Size(480, 800));
    // Direct children are counted; "deep" inside "group" is not among them.
    EXPECT_EQ(root->getChildrenCount(), 10u);

    auto* hero = root->getChildByName<Sprite*>("hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getTag(), 7);
    EXPECT_EQ(hero->getPosition(), Vec2(10, 20));
    EXPECT_EQ(hero->getAnchorPoint(), Vec2(0, 1));
    EXPECT_FLOAT_EQ(hero->getScaleX(), 2);
    EXPECT_FLOAT_EQ(hero->getScaleY(), 3);
    EXPECT_FLOAT_EQ(hero->getRotation(), 45);
    EXPECT_EQ(hero->getLocalZOrder(), 5);
    EXPECT_FALSE(hero->isVisible());
    EXPECT_EQ(hero->getOpacity(), 128);
    EXPECT_EQ(hero->getColor(), Color3B(255, 0, 0));
    EXPECT_TRUE(hero->isFlippedX());
    EXPECT_EQ(hero->getBlendFunc(), BlendFunc::ADDITIVE);
    // The content size stays that of the picture, 40 x 20, although the node is scaled by 2 and 3.
    EXPECT_EQ(hero->getContentSize(), Size(40, 20));
    // The hero is listed first in the file, and its z moves it behind all its siblings in the
    // children list.
    EXPECT_EQ(root->getChildren().back(), hero) << "z 5 draws last";

    auto* bg = root->getChildByName<ui::ImageView*>("bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getContentSize(), Size(100, 50)) << "the file's size wins over the picture's";
    // The picture is stretched to the given size: 100 / 40 = 2.5 across.
    EXPECT_FLOAT_EQ(bg->getImageRenderer()->getScaleX(), 2.5f);
    EXPECT_TRUE(bg->isFlippedY());

    auto* button = root->getChildByName<ui::Button*>("Button_ok");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->hasPressedPicture());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->getTitleText(), "12");
    EXPECT_FLOAT_EQ(button->getTitleFontSize(), 32);

    auto* bar = root->getChildByName<ui::LoadingBar*>("hp");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 25);
    EXPECT_EQ(bar->getDirection(), ui::LoadingBar::Direction::RIGHT);
    // A quarter of the 200 wide picture is 50. Since the bar is filled from the right, the part
    // shown starts at 200 - 50 = 150.
    EXPECT_EQ(bar->getBarRenderer()->getTextureRect(), Rect(150, 0, 50, 10));

    auto* slider = root->getChildByName<ui::Slider*>("Slider");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getPercent(), 30);
    // The slider takes its size from the bar's picture, not from the ball's.
    EXPECT_EQ(slider->getContentSize(), Size(200, 10));

    auto* text = root->getChildByName<ui::Text*>("Text_name");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "12");
    // Two glyphs of 8 x 16, drawn at twice the font's line height.
    EXPECT_EQ(text->getContentSize(), Size(32, 32));

    auto* gold = root->getChildByName<ui::TextBMFont*>("Text_gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->getString(), "123");
    // Three glyphs of 8 x 16 at the font's own size, as no font size is given here.
    EXPECT_EQ(gold->getContentSize(), Size(24, 16));

    auto* dim = root->getChildByName<LayerColor*>("dim");
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getColor(), Color3B(20, 20, 20));
    EXPECT_EQ(dim->getOpacity(), 127);
    EXPECT_EQ(dim->getContentSize(), Size(50, 60));

    auto* sparks = root->getChildByName<ParticleSystemQuad*>("sparks");
    ASSERT_NE(sparks, nullptr);
    // Loading alone leaves layout rules unapplied, so the position is still the one in the file.
    // doLayout() below then sets y to 50 percent of the root's height, 800 * 0.5 = 400, and leaves
    // x at 3 because no rule names it.
    EXPECT_EQ(sparks->getPosition(), Vec2(3, 4));
    EXPECT_EQ(sparks->getBlendFunc(), BlendFunc::ADDITIVE);
    EXPECT_EQ(sparks->getTotalParticles(), 5);
    ui::Helper::doLayout(root);
    EXPECT_EQ(sparks->getPosition(), Vec2(3, 400));

    Node* group = root->getChildByName("group");
    // "group" switches the fading off in the file; the root says nothing about it and has it on.
    EXPECT_FALSE(group->isCascadeOpacityEnabled());
    EXPECT_TRUE(root->isCascadeOpacityEnabled()) << "nodes of files fade with their parents";
}

TEST_F(SceneReaderTest, ChildrenAreFoundDirectlyOrAnywhereBelow) {
    // "Button_back" sits two levels below the root and has a child of its own. "Button_fake" is a
    // sprite despite its name, which separates the lookups by kind from those by name.
    files.write("scene.csb", sceneFile(R"(
    {"kind": "Node", "name": "bg", "children": [
      {"kind": "Button", "name": "Button_back", "normal": {"file": "pics/a.png"}, "children": [
        {"kind": "Sprite", "name": "suo", "picture": {"file": "pics/b.png"}}]}]},
    {"kind": "Sprite", "name": "Button_fake", "picture": {"file": "pics/a.png"}})"));
    Node* root = SceneReader::createNode("scene.csb");
    ASSERT_NE(root, nullptr);
    // getChildByName() looks one level down and stops, so the button inside "bg" is not found. The
    // recursive search right below does find it.
    EXPECT_EQ(root->getChildByName("Button_back"), nullptr);
    Node* back = root->findChildRecursive("Button_back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(root->getChildByName("bg")->getChildByName("Button_back"), back);
    // Searches the whole tree, but accepts widgets alone.
    EXPECT_EQ(ui::Helper::seekWidgetByName(root, "Button_back"), back);
    EXPECT_EQ(ui::Helper::seekWidgetByName(root, "Button_fake"), nullptr) << "a sprite is not a widget";
    EXPECT_NE(ui::Helper::seekNodeByName(root, "Button_fake"), nullptr);
    // The search begins with the node it is given, so the root can find itself.
    EXPECT_EQ(ui::Helper::seekNodeByName(root, "Scene"), root);
    // The button's own pictures are not children: only what the file put there.
    ASSERT_EQ(back->getChildrenCount(), 1u);
    EXPECT_EQ(back->getChildren().front()->getName(), "suo");
}

TEST_F(SceneReaderTest, ProjectNodeBuildsTheNestedFileInItsPlace) {
    // The nested root has a position, scale and tag of its own, so the checks can tell which of
    // them the outer file replaces. Its timeline moves "star" by 100 over 10 frames.
    files.write("parts/logo.csb", R"({"format": "kite-scene", "version": 1,
      "root": {"kind": "Node", "name": "Logo", "position": [1, 1], "scale": 3, "tag": 9, "children": [
        {"kind": "Sprite", "name": "star", "picture": {"file": "pics/a.png"}}]},
      "timeline": {"duration": 10, "tracks": [{"node": "star", "property": "position",
        "frames": [{"frame": 0, "value": [0, 0]}, {"frame": 10, "value": [100, 0]}]}]}})");
    // The first node sets a position and a z on top of the nested root's values; the second sets
    // neither.
    files.write("scene.csb", sceneFile(R"(
    {"kind": "ProjectNode", "name": "ProjectNode_1", "file": "parts/logo.csb", "position": [5, 6], "z": 3},
    {"kind": "ProjectNode", "name": "ProjectNode_2", "file": "parts/logo.csb"})"));
    Node* root = SceneReader::createNode("scene.csb");
    ASSERT_NE(root, nullptr);
    // The nested root takes the ProjectNode's place instead of hanging below it. It is found under
    // the outer name, not as "Logo", and "star" is its direct child.
    Node* first = root->getChildByName("ProjectNode_1");
    Node* second = root->getChildByName("ProjectNode_2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first->getChildByName("star"), second->getChildByName("star")) << "each gets its own tree";
    // What the ProjectNode sets wins; the rest is the nested root's.
    EXPECT_EQ(first->getPosition(), Vec2(5, 6));
    EXPECT_EQ(first->getLocalZOrder(), 3);
    EXPECT_FLOAT_EQ(first->getScale(), 3);
    EXPECT_EQ(first->getTag(), 9);
    EXPECT_EQ(second->getPosition(), Vec2(1, 1));

    // The nested file's timeline runs on the ProjectNode.
    Scene* scene = Scene::create();
    // The tree has to be in the running scene, or stepping the harness would not advance the
    // action started on it.
    scene->addChild(root);
    harness.run(scene);
    harness.step();
    // createNode() builds the nodes without playing anything; the timeline is fetched on its own
    // and run by hand. It finds "star" by name below the node it runs on.
    ActionTimeline* timeline = SceneReader::createTimeline("parts/logo.csb");
    ASSERT_NE(timeline, nullptr);
    first->runAction(timeline);
    timeline->gotoFrameAndPlay(0, false);
    // Half of the 10 frames gives 100 * 5 / 10 = 50.
    harness.step(5);
    EXPECT_EQ(first->getChildByName("star")->getPosition(), Vec2(50, 0));
    // The other copy also has a "star", but the timeline ran on the first node and must leave this
    // one at rest.
    EXPECT_EQ(second->getChildByName("star")->getPosition(), Vec2(0, 0));
}

// Does not use the fixture: the frame size is fixed when a harness is made, and each height needs
// its own.
TEST(SceneReaderLayoutTest, RulesFollowTheVisibleHeight) {
    // Covers stretching, single margins, percentages, sizes in percent, a node laid out within
    // another node, a scaled node, and "free", which has no rule and must stay where it is.
    const std::string layout = sceneFile(R"(
    {"kind": "ImageView", "name": "bg", "picture": {"file": "pics/a.png"}, "anchor": [0, 0],
     "layout": {"stretchWidth": true, "stretchHeight": true}},
    {"kind": "Button", "name": "bottom", "normal": {"file": "pics/a.png"},
     "layout": {"percentX": 50, "bottom": 20}},
    {"kind": "Node", "name": "corner", "size": [100, 40], "anchor": [0.5, 0.5],
     "layout": {"right": 10, "top": 30}},
    {"kind": "Node", "name": "quarter", "layout": {"percentX": 25, "percentY": 50}},
    {"kind": "Node", "name": "panel", "anchor": [0, 0],
     "layout": {"left": 40, "percentWidth": 50, "percentHeight": 25, "bottom": 0},
     "children": [{"kind": "Node", "name": "panelTop", "layout": {"percentX": 100, "percentY": 100}}]},
    {"kind": "Sprite", "name": "scaled", "picture": {"file": "pics/a.png"}, "scale": 2,
     "layout": {"left": 0, "top": 0}},
    {"kind": "LayerColor", "name": "strip", "size": [100, 50], "layout": {"right": 0, "top": 0}},
    {"kind": "Node", "name": "free", "position": [7, 8]})");

    // What a node should have after the layout; the size is its content size, before any scale.
    struct Expected {
        const char* node;
        Vec2 position;
        Size size;
    };
    struct Case {
        float frameHeight;
        std::vector<Expected> nodes;
    };
    // Margins run to a node's edge, so the anchor has to be added in. "bottom" is 20 tall and
    // anchored at its middle: y = 20 + 10 = 30. "corner" at height 800: x = 480 - 10 - 50 = 420, y
    // = 800 - 30 - 20 = 750. "scaled" counts at its scaled size of 80 x 40, so it stands at (40,
    // 800 - 20). "panelTop" is placed at 100 percent of "panel", whose size is 480 / 2 by 800 / 4,
    // and not of the root. At 960 just the values tied to the height or the top change.
    const Case cases[] = {
        {800,
         {{"bg", {0, 0}, {480, 800}},
          {"bottom", {240, 30}, {40, 20}},
          {"corner", {420, 750}, {100, 40}},
          {"quarter", {120, 400}, {0, 0}},
          {"panel", {40, 0}, {240, 200}},
          {"panelTop", {240, 200}, {0, 0}},
          {"scaled", {40, 780}, {40, 20}},
          {"strip", {380, 750}, {100, 50}},
          {"free", {7, 8}, {0, 0}}}},
        {960,
         {{"bg", {0, 0}, {480, 960}},
          {"bottom", {240, 30}, {40, 20}},
          {"corner", {420, 910}, {100, 40}},
          {"quarter", {120, 480}, {0, 0}},
          {"panel", {40, 0}, {240, 240}},
          {"panelTop", {240, 240}, {0, 0}},
          {"scaled", {40, 940}, {40, 20}},
          {"strip", {380, 910}, {100, 50}},
          {"free", {7, 8}, {0, 0}}}},
    };
    for (const Case& c : cases) {
        testing::HarnessOptions options;
        options.frameSize = Size(480, c.frameHeight);
        // Lives for one case. Each harness has its own data directory to fill, so the picture and
        // the layout file are written anew every time round.
        testing::Harness harness(options);
        testing::UiFiles files(harness.dataDir());
        files.picture("pics/a.png", 40, 20);
        files.write("layout.csb", layout);
        Size visible = Director::getInstance()->getVisibleSize();
        // Stops here if the visible area isn't the whole frame, as the expected numbers would then
        // be meaningless.
        ASSERT_EQ(visible, Size(480, c.frameHeight));
        // As the game does it: load, size to the visible area, lay out.
        Node* root = SceneReader::createNode("layout.csb");
        ASSERT_NE(root, nullptr);
        // The file's root is 480 x 800, and the rules work from the parent's size. This has to
        // come before doLayout(): without it "quarter" would land at y = 400 instead of 480 in the
        // tall frame.
        root->setContentSize(visible);
        ui::Helper::doLayout(root);
        for (const Expected& e : c.nodes) {
            // A search through the whole tree, since "panelTop" is not a direct child of the root.
            Node* node = ui::Helper::seekNodeByName(root, e.node);
            ASSERT_NE(node, nullptr) << e.node;
            EXPECT_EQ(node->getPosition(), e.position) << e.node << " at height " << c.frameHeight;
            EXPECT_EQ(node->getContentSize(), e.size) << e.node << " at height " << c.frameHeight;
        }
        // The sizing overload does the same.
        Node* fitted = SceneReader::createNode("layout.csb", visible);
        ASSERT_NE(fitted, nullptr);
        // Row 2 of the table is "corner"; a row added before it would break this lookup.
        EXPECT_EQ(fitted->getChildByName("corner")->getPosition(), c.nodes[2].position);
    }
}

TEST_F(SceneReaderTest, BrokenFilesAreReportedWithFileAndNode) {
    // Every fragment has to turn up in two places: the log, and the list that check() returns.
    struct Case {
        const char* name;
        std::string text; // Empty: the file does not exist.
        std::vector<std::string> fragments;
    };
    // Goes in as the second argument of sceneFile(), hence the leading comma. It leaves the tracks
    // array and the timeline open, and each case closes them with "]}".
    const std::string timelineOf = R"(, "timeline": {"duration": 10, "tracks": [)";
    // Nodes are named by their path from the root, as in 'Scene/w'. A node without a name goes by
    // its index among its siblings, counted from 0, so the second child is 'Scene/[1]'. The text
    // that is not JSON has its stray comma on the third line, which is the line to be reported.
    // Frame numbers may equal the duration: with 10 frames, 10 is allowed and 11 is not.
    const Case cases[] = {
        {"missing file", "", {"broken.csb", "cannot open"}},
        {"not JSON",
         "{\"format\": \"kite-scene\",\n \"version\": 1,\n \"root\": {\"kind\": \"Node\",}}",
         {"broken.csb", "line 3", "not valid JSON"}},
        {"other format", R"({"format": "cocos", "version": 1, "root": {"kind": "Node"}})", {"kite-scene"}},
        {"unknown kind",
         sceneFile(R"({"kind": "Widgetz", "name": "w"})"),
         {"node 'Scene/w'", "unknown kind 'Widgetz'"}},
        {"unknown property",
         sceneFile(R"({"kind": "Node", "name": "n", "postion": [1, 2]})"),
         {"node 'Scene/n'", "unknown property 'postion'"}},
        {"property of another kind",
         sceneFile(R"({"kind": "Node", "name": "n", "flipX": true})"),
         {"node 'Scene/n'", "'flipX' does not apply to a Node"}},
        {"bad value",
         sceneFile(R"({"kind": "Node", "name": "n", "position": [1]})"),
         {"node 'Scene/n'", "'position' must be [x, y]"}},
        {"out of range",
         sceneFile(R"({"kind": "Node", "name": "n", "opacity": 300})"),
         {"'opacity' must be an integer from 0 to 255"}},
        {"unnamed node",
         sceneFile(R"({"kind": "Node", "name": "a"}, {"kind": "Node", "scale": "big"})"),
         {"node 'Scene/[1]'", "'scale'"}},
        {"required property",
         sceneFile(R"({"kind": "Button", "name": "b"})"),
         {"node 'Scene/b'", "'normal' is required"}},
        {"missing picture",
         sceneFile(R"({"kind": "Sprite", "name": "s", "picture": {"file": "pics/none.png"}})"),
         {"node 'Scene/s'", "pics/none.png"}},
        {"picture with two sources",
         sceneFile(R"({"kind": "Sprite", "name": "s",
           "picture": {"file": "pics/a.png", "frame": "a.png"}})"),
         {"node 'Scene/s'", "both 'file' and 'frame'"}},
        {"missing font",
         sceneFile(R"({"kind": "TextBMFont", "name": "t", "fntFile": "fonts/none.fnt"})"),
         {"node 'Scene/t'", "fonts/none.fnt"}},
        {"not a bitmap font",
         sceneFile(R"({"kind": "Text", "name": "t", "fontName": "Arial"})"),
         {"node 'Scene/t'", "bitmap font"}},
        {"margins without stretch",
         sceneFile(R"({"kind": "Node", "name": "n", "layout": {"left": 1, "right": 2}})"),
         {"node 'Scene/n'", "both margins"}},
        {"stretched sprite",
         sceneFile(
             R"({"kind": "Sprite", "name": "s", "picture": {"file": "pics/a.png"},
                   "layout": {"stretchWidth": true}})"),
         {"node 'Scene/s'", "takes the size of its content"}},
        {"duplicate key",
         sceneFile(R"({"kind": "Node", "name": "n", "z": 1, "z": 2})"),
         {"'z' appears twice"}},
        {"track without node",
         sceneFile(R"({"kind": "Node", "name": "n"})", timelineOf + R"(
           {"node": "ghost", "property": "position", "frames": [{"frame": 0, "value": [0, 0]}]}]})"),
         {"tracks[0]", "no node named 'ghost'"}},
        {"frames out of order",
         sceneFile(R"({"kind": "Node", "name": "n"})", timelineOf + R"(
           {"node": "n", "property": "rotation",
            "frames": [{"frame": 5, "value": 1}, {"frame": 2, "value": 0}]}]})"),
         {"tracks[0]: frames[1]", "increasing order"}},
        {"frame past the end",
         sceneFile(R"({"kind": "Node", "name": "n"})", timelineOf + R"(
           {"node": "n", "property": "visible", "frames": [{"frame": 11, "value": true}]}]})"),
         {"'frame' must be an integer from 0 to 10"}},
        {"sprite frame on a node",
         sceneFile(R"({"kind": "Node", "name": "n"})", timelineOf + R"(
           {"node": "n", "property": "spriteFrame",
            "frames": [{"frame": 0, "value": {"file": "pics/a.png"}}]}]})"),
         {"spriteFrame needs a Sprite or an ImageView"}},
        {"nested file missing",
         sceneFile(R"({"kind": "ProjectNode", "name": "p", "file": "parts/none.csb"})"),
         {"node 'Scene/p'", "parts/none.csb"}},
        {"nested file nests itself",
         sceneFile(R"({"kind": "ProjectNode", "name": "p", "file": "broken.csb"})"),
         {"broken.csb", "nests itself"}},
    };
    for (const Case& c : cases) {
        // All cases use the name "broken.csb" and parsed files are kept by name, so without the
        // purge a case could be judged by the text of an earlier one.
        SceneReader::purgeCache();
        // Removes the previous case's file; a case with empty text relies on finding none.
        std::remove((files.root() + "broken.csb").c_str());
        if (!c.text.empty())
            files.write("broken.csb", c.text);
        // Keeps a message of an earlier case from satisfying this one.
        harness.logs().clear();
        // One fault anywhere is enough to get no node at all, even a fault in the timeline, which
        // createNode() does not return.
        EXPECT_EQ(SceneReader::createNode("broken.csb"), nullptr) << c.name;
        SceneReader::CheckOptions options;
        // By default check() does not look whether pictures exist, so the "missing picture" case
        // would pass unnoticed.
        options.assetFiles = true;
        std::vector<std::string> problems = SceneReader::check("broken.csb", options);
        // Joined into one text because the fragments of a case may be spread over several
        // problems.
        std::string joined;
        for (const std::string& problem : problems)
            joined += problem + "\n";
        for (const std::string& fragment : c.fragments) {
            EXPECT_TRUE(harness.logs().contains(fragment)) << c.name << ": log lacks \"" << fragment << "\"";
            EXPECT_NE(joined.find(fragment), std::string::npos)
                << c.name << ": check lacks \"" << fragment << "\" in\n"
                << joined;
        }
    }
}

TEST_F(SceneReaderTest, CheckAcceptsASoundFileAndLooksIntoNestedOnes) {
    // The root has no name here, so paths in this file begin with 'root'. Its picture is never
    // written.
    files.write("parts/inner.csb", R"({"format": "kite-scene", "version": 1,
      "root": {"kind": "Node", "children": [
        {"kind": "Sprite", "name": "s", "picture": {"file": "pics/gone.png"}}]}})");
    // The outer file itself is in order, and so is its font; the one fault sits in the file it
    // nests.
    files.write("outer.csb", sceneFile(R"({"kind": "ProjectNode", "name": "p", "file": "parts/inner.csb"},
      {"kind": "TextBMFont", "name": "t", "fntFile": "fonts/digits.fnt"})"));
    EXPECT_TRUE(SceneReader::check("outer.csb").empty()) << "pictures are checked only when asked";
    SceneReader::CheckOptions options;
    options.assetFiles = true;
    std::vector<std::string> problems = SceneReader::check("outer.csb", options);
    // Exactly one problem: the nested file is looked into, and the valid parts add nothing to the
    // list.
    ASSERT_EQ(problems.size(), 1u);
    // The message names the inner file, where the fault is, and not the outer one that was passed
    // to check().
    EXPECT_NE(problems[0].find("parts/inner.csb: node 'root/s': picture 'pics/gone.png' does not exist"),
              std::string::npos)
        << problems[0];
}

TEST_F(SceneReaderTest, FilesAreReadOnceAndBuiltAfresh) {
    files.write("scene.csb", sceneFile(R"({"kind": "Node", "name": "one"})"));
    Node* first = SceneReader::createNode("scene.csb");
    // Replaces the file on disk after its first use, so the names "one" and "two" tell which
    // version a later node was built from.
    files.write("scene.csb", sceneFile(R"({"kind": "Node", "name": "two"})"));
    Node* second = SceneReader::createNode("scene.csb");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The parsed file is shared between the calls, the nodes are not.
    EXPECT_NE(first, second);
    EXPECT_NE(second->getChildByName("one"), nullptr) << "the parsed file is kept";
    // After the purge the next call reads the disk again and finds "two".
    SceneReader::purgeCache();
    EXPECT_NE(SceneReader::createNode("scene.csb")->getChildByName("two"), nullptr);
}

TEST_F(SceneReaderTest, PreloadReadsThePicturesOfNestedFilesBeforeAnythingIsBuilt) {
    files.write("parts/inner.csb", R"({"format": "kite-scene", "version": 1,
      "root": {"kind": "Node", "name": "Inner", "children": [
        {"kind": "Sprite", "name": "star", "picture": {"file": "pics/a.png"}}]}})");
    // The outer file uses no picture itself, so the texture can get into the cache just by way of
    // the nested file.
    files.write("outer.csb", sceneFile(R"({"kind": "ProjectNode", "name": "p", "file": "parts/inner.csb"})"));
    TextureCache* textures = TextureCache::getInstance();
    // Makes sure the texture isn't there yet; otherwise its presence after the preload would prove
    // nothing.
    ASSERT_EQ(textures->getTextureForKey("pics/a.png"), nullptr);
    // No createNode() call follows: the texture has to be loaded before a node exists.
    ASSERT_TRUE(SceneReader::preload("outer.csb"));
    EXPECT_NE(textures->getTextureForKey("pics/a.png"), nullptr);
}

TEST_F(SceneReaderTest, TimelineOfAFileWithoutOneIsEmpty) {
    files.write("scene.csb", sceneFile(R"({"kind": "Node", "name": "n"})"));
    ActionTimeline* timeline = SceneReader::createTimeline("scene.csb");
    // A sound file without a timeline still yields an object, with duration 0, so callers can tell
    // it from a file that can't be read, which gives null and a line in the log.
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getDuration(), 0);
    EXPECT_EQ(SceneReader::createTimeline("none.csb"), nullptr);
    EXPECT_TRUE(harness.logs().contains("none.csb"));
}

} // namespace
} // namespace kite
