/*
 * Turns a name path into a node of the running scene, then into a point on the screen, and hands
 * that point to the harness as touches. Each call searches the tree afresh and keeps no node, so a
 * screen may be rebuilt between calls. The touch goes to a place rather than to the node itself,
 * so the dispatcher decides who receives it.
 */
#include "kite/testing/UiDriver.h"

#include "kite/Director.h"
#include "kite/Event.h"
#include "kite/Node.h"
#include "kite/Scene.h"
#include "kite/testing/Harness.h"

#include <vector>

namespace kite::testing {

namespace {

// "bg/Button_back" gives {"bg", "Button_back"}. The result has at least one part, even without a
// slash, so findChain may read parts[0].
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1)
        parts.push_back(path.substr(start, slash - start));
    parts.push_back(path.substr(start));
    return parts;
}

// The first node below `node` (depth first, drawing order) named `parts[i]` under which
// the rest of the path is found too.
Node* findChain(Node* node, const std::vector<std::string>& parts, size_t i) {
    for (Node* child : node->getChildren()) {
        if (child->getName() == parts[i]) {
            if (i + 1 == parts.size())
                return child;
            if (Node* found = findChain(child, parts, i + 1))
                return found;
        }
        // Reached also when the child's name matched but the rest of the path was not below it.
        // The search then goes on with the same part, deeper and afterwards among the siblings, so
        // a first `bg` without the button does not hide a second one.
        if (Node* found = findChain(child, parts, i))
            return found;
    }
    return nullptr;
}

} // namespace

Node* UiDriver::find(const std::string& path) const {
    Node* scene = Director::getInstance()->getRunningScene();
    // Matching starts with the scene's children, so the scene's own name is not considered.
    return scene && !path.empty() ? findChain(scene, splitPath(path), 0) : nullptr;
}

bool UiDriver::centreOf(const std::string& path, Vec2& centre) const {
    Node* node = find(path);
    if (!node)
        return false;
    const Size& size = node->getContentSize();
    centre = node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    return true;
}

bool UiDriver::isShown(const std::string& path) const {
    for (Node* node = find(path); node; node = node->getParent())
        if (!node->isVisible())
            return false;
    // The loop ends on null both above the root and when nothing was found; this second search
    // tells the two apart.
    return find(path) != nullptr;
}

bool UiDriver::tap(const std::string& path) {
    Vec2 centre;
    if (!centreOf(path, centre))
        return false;
    m_harness.tap(centre);
    return true;
}

bool UiDriver::drag(const std::string& path, const Vec2& delta, int frames) {
    Vec2 centre;
    if (!centreOf(path, centre))
        return false;
    m_harness.drag(centre, centre + delta, frames);
    return true;
}

void UiDriver::swipe(const Vec2& from, const Vec2& to, int frames) {
    m_harness.drag(from, to, frames);
}

void UiDriver::pressBack() {
    m_harness.pressKey(EventKeyboard::KeyCode::KEY_BACK);
}

} // namespace kite::testing
