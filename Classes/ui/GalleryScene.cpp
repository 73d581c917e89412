// The gallery: a grid of cells, each a picture (scaled to fit) or a playing scene file,
// with its name beneath.
#include "ui/GalleryScene.h"

#include "ui/WidgetBinding.h"

#include "kite/ActionInterval.h"
#include "kite/ClippingRectangleNode.h"
#include "kite/Director.h"
#include "kite/FileUtils.h"
#include "kite/Label.h"
#include "kite/LayerColor.h"
#include "kite/Log.h"
#include "kite/Scene.h"
#include "kite/SceneReader.h"
#include "kite/Sprite.h"
#include "kite/SpriteFrameCache.h"
#include "kite/Timeline.h"
#include "kite/Touch.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

// The folders that hold the battle's art, under the assets root.
const char* const kBattleFolders[] = {"background", "battle1",  "bullet", "effect",
                                      "fighters",   "particle", "scene1", "warning"};
constexpr int kColumns = 4;
constexpr int kRows = 7;
constexpr int kPerPage = kColumns * kRows;
constexpr float kHeaderHeight = 40;
const char* const kFont = "fonts/questContent_w.fnt";

// The area a scene file's tree covers, in its root's space.
kite::Rect extentOf(const kite::Node* node) {
    // Recursive: each child's own extent is measured in the child's space, then carried into this
    // node's space by the child's transform before it is merged.
    kite::Rect extent(kite::Vec2::ZERO, node->getContentSize());
    for (kite::Node* child : node->getChildren()) {
        kite::Rect box = child->getBoundingBox();
        kite::Rect inner = extentOf(child);
        // A subtree that covers nothing adds only the child's bounding box.
        if (inner.size.width > 0 || inner.size.height > 0)
            box = box.unionWithRect(child->getNodeToParentTransform().apply(inner));
        // An empty extent is replaced, not merged, so a root without a size does not pull the area
        // towards its origin. With a sizeless root and one 50 x 50 child box at (100, 100), the
        // result is that box and not a 150 x 150 area from (0, 0).
        extent = extent.size.width > 0 || extent.size.height > 0 ? extent.unionWithRect(box) : box;
    }
    return extent;
}

// `node` scaled down (never up) to fit `box`, centred on its extent's middle.
void fitInto(kite::Node* node, const kite::Rect& extent, const kite::Size& box) {
    // The tighter side decides, and the 1.0 keeps small art at its own size. A 400 x 100 picture
    // in a 200 x 150 box gives min(1, 0.5, 1.5) = 0.5. The inner `max` prevents a division by zero
    // for an empty extent.
    float scale = std::min({1.0f, box.width / std::max(extent.size.width, 1.0f),
                            box.height / std::max(extent.size.height, 1.0f)});
    node->setScale(scale);
    // Moves the node so that the scaled middle of the extent lands on its former position. This
    // needs an anchor at the origin, which both callers set first. For the 400 x 100 picture at
    // scale 0.5 the shift is (-100, -25).
    node->setPosition(node->getPosition() - kite::Vec2(extent.getMidX(), extent.getMidY()) * scale);
}

// The comparison is case-sensitive: a file ending in ".PNG" is not listed.
bool isShown(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    return ext == ".png" || ext == ".jpg" || ext == ".csb";
}

// A node that shows `entry` within `box` (design units), playing it if it is a scene file.
kite::Node* createExhibit(const std::string& entry, const kite::Size& box) {
    // The length test comes first because `size() - 4` would wrap round for a shorter name.
    bool isScene = entry.size() > 4 && entry.compare(entry.size() - 4, 4, ".csb") == 0;
    if (isScene) {
        kite::Node* node = kite::SceneReader::createNode(entry);
        if (!node)
            return nullptr;
        // A scene file without a timeline is still shown, standing still.
        if (kite::ActionTimeline* timeline = kite::SceneReader::createTimeline(entry)) {
            node->runAction(timeline);
            timeline->gotoFrameAndPlay(0, true);
        }
        // Anchored at its origin: place it by the middle of what it covers.
        node->setAnchorPoint(kite::Vec2::ZERO);
        // Measured once, here. Movement in later frames is not fitted again; the cell's clipping
        // cuts off what leaves it.
        fitInto(node, extentOf(node), box);
        return node;
    }
    kite::Sprite* sprite = kite::Sprite::create(entry);
    if (!sprite)
        return nullptr;
    sprite->setAnchorPoint(kite::Vec2::ZERO);
    fitInto(sprite, kite::Rect(kite::Vec2::ZERO, sprite->getContentSize()), box);
    return sprite;
}

// The picture's box leaves 30 units of the cell's height free: 26 below it for the name and 4
// above. In a 160 x 130 cell the box is 150 x 100 and its middle lies at y = 26 + 50 = 76, so it
// spans 26 to 126.
kite::Node* createCell(const std::string& entry, const kite::Size& cell) {
    // Effects that fly wide stay in their own cell.
    kite::Node* node = kite::ClippingRectangleNode::create(kite::Rect(0, 0, cell.width, cell.height));
    kite::LayerColor* frame =
        kite::LayerColor::create(kite::Color4B(255, 255, 255, 18), cell.width - 4, cell.height - 4);
    frame->setPosition(2, 2);
    node->addChild(frame);
    kite::Size box(cell.width - 10, cell.height - 30);
    // An entry that cannot be loaded keeps its frame and name, so the gap can be traced to a file.
    if (kite::Node* exhibit = createExhibit(entry, box)) {
        // Added to the present position, not set outright, because `fitInto` has stored its
        // centring shift there.
        exhibit->setPosition(exhibit->getPosition() + kite::Vec2(cell.width / 2, 26 + box.height / 2));
        node->addChild(exhibit);
    }
    std::string name = std::filesystem::path(entry).filename().string();
    if (kite::Label* label = kite::Label::createWithBMFont(kFont, name, kite::TextHAlignment::CENTER)) {
        // Long names shrink to the cell's width and short ones stop at 0.6. In a 160-wide cell a
        // 380-wide name gets 152 / 380 = 0.4.
        float scale = std::min(0.6f, (cell.width - 8) / std::max(label->getContentSize().width, 1.0f));
        label->setScale(scale);
        label->setPosition(cell.width / 2, 12);
        node->addChild(label);
    }
    return node;
}

// Another page in place of this one; past either end it wraps round.
void turnPage(int page, int step, int pages) {
    // `pages` is added because `%` keeps the sign of a negative number. Of 5 pages, a step back
    // from page 1 gives (0 - 1 + 5) % 5 + 1 = 5, and a step on from page 5 gives (4 + 1 + 5) % 5 +
    // 1 = 1. `pages` must be at least 1.
    const int next = (page - 1 + step + pages) % pages + 1;
    // The new scene lists the folders again, so the page may be gone if files were removed; then
    // the present page stays.
    if (kite::Scene* scene = GalleryScene::createScene(next))
        kite::Director::getInstance()->replaceScene(scene);
}

// The arrow keys, a swipe, or a click on the right or left half turn the page.
void listenForPaging(kite::Node* owner, int page, int pages) {
    constexpr float kSwipe = 40;
    bindKeys(owner, [page, pages](kite::EventKeyboard::KeyCode code, kite::Event*) {
        if (code == kite::EventKeyboard::KeyCode::KEY_RIGHT_ARROW)
            turnPage(page, +1, pages);
        else if (code == kite::EventKeyboard::KeyCode::KEY_LEFT_ARROW)
            turnPage(page, -1, pages);
    });
    TouchHandlers handlers;
    // The touch must be claimed here for `ended` to be called.
    handlers.began = [](kite::Touch*, kite::Event*) { return true; };
    handlers.ended = [page, pages](kite::Touch* touch, kite::Event*) {
        const float dx = touch->getLocation().x - touch->getStartLocation().x;
        // Sideways travel of 40 units or less counts as a click, judged by where the finger lifts.
        // A purely vertical drag is therefore a click too.
        const bool forward =
            std::fabs(dx) > kSwipe
                ? dx < 0 // A finger moving left brings the next page.
                : touch->getLocation().x > kite::Director::getInstance()->getVisibleSize().width / 2;
        turnPage(page, forward ? +1 : -1, pages);
    };
    bindTouches(owner, std::move(handlers));
}

} // namespace

std::vector<std::string> GalleryScene::listEntries() {
    namespace fs = std::filesystem;
    fs::path root = kite::FileUtils::getInstance()->getAssetsRoot();
    std::vector<std::string> entries;
    for (const char* folder : kBattleFolders) {
        fs::path dir = root / folder;
        if (!fs::is_directory(dir))
            continue;
        for (const auto& file : fs::recursive_directory_iterator(dir))
            if (file.is_regular_file() && isShown(file.path()))
                entries.push_back(fs::relative(file.path(), root).generic_string());
    }
    // Directory iteration has no fixed order. Sorting keeps each file on the same page from one
    // listing to the next, which paging depends on.
    std::sort(entries.begin(), entries.end());
    return entries;
}

int GalleryScene::getPageCount() {
    // Rounds up, so a partly filled last page counts: 56 entries give 83 / 28 = 2 pages, 57 give
    // 84 / 28 = 3, and none give 0.
    return static_cast<int>((listEntries().size() + kPerPage - 1) / kPerPage);
}

kite::Scene* GalleryScene::createScene(int page) {
    std::vector<std::string> entries = listEntries();
    int pages = static_cast<int>((entries.size() + kPerPage - 1) / kPerPage);
    // With no entries `pages` is 0, yet page 1 is still accepted and shows an empty gallery.
    if (page < 1 || page > std::max(pages, 1))
        return nullptr;
    kite::log("gallery: page %d of %d", page, pages);

    kite::Scene* scene = kite::Scene::create();
    kite::Size visible = kite::Director::getInstance()->getVisibleSize();
    scene->addChild(kite::LayerColor::create(kite::Color4B(34, 38, 48, 255)));
    std::string title = "Gallery " + std::to_string(page) + " / " + std::to_string(pages);
    if (kite::Label* header = kite::Label::createWithBMFont(kFont, title, kite::TextHAlignment::CENTER)) {
        header->setPosition(visible.width / 2, visible.height - kHeaderHeight / 2);
        scene->addChild(header);
    }
    kite::Size cell(visible.width / kColumns, (visible.height - kHeaderHeight) / kRows);
    // Pages count from 1 and entries from 0: page 2 starts at entry 28.
    size_t first = static_cast<size_t>(page - 1) * kPerPage;
    for (size_t i = first; i < entries.size() && i < first + kPerPage; ++i) {
        int slot = static_cast<int>(i - first);
        kite::Node* node = createCell(entries[i], cell);
        // Slots run left to right, then down. A cell is placed by its lower left corner, hence the
        // + 1: slot 5 is column 1, row 1, and its bottom edge is two cell heights below the
        // header.
        node->setPosition((slot % kColumns) * cell.width,
                          visible.height - kHeaderHeight - (slot / kColumns + 1) * cell.height);
        scene->addChild(node);
    }
    // Raised to 1 because `turnPage` divides by the page count.
    listenForPaging(scene, page, std::max(pages, 1));
    return scene;
}
