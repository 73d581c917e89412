// The page's probes: a depth-first search of the running scene by name.
#include "PageProbe.h"

#include "WebHost.h"

#include "kite/Director.h"
#include "kite/Node.h"
#include "kite/Scene.h"
#include "kite/WebCanvas.h"

#include <emscripten/emscripten.h>

#include <string>

namespace {

// Answers the page's questions about the running game as plain C strings. Both probes write into
// one shared string and return a pointer into it, so an answer must be copied before the next
// call. Until a host is set, one reports that there is no game and the other gives an empty
// answer.
WebHost* s_host = nullptr;
std::string s_answer; // The text the last probe returned.

const kite::Node* findVisible(const kite::Node* node, const std::string& name) {
    // Hidden nodes are dropped before their children are looked at, so a visible child of a hidden
    // parent is not found either.
    if (!node->isVisible())
        return nullptr;
    if (node->getName() == name)
        return node;
    for (const kite::Node* child : node->getChildren())
        if (const kite::Node* found = findVisible(child, name))
            return found;
    return nullptr;
}

} // namespace

void setProbedHost(WebHost* host) {
    s_host = host;
}

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* skyraid_status() {
    s_answer = s_host ? s_host->status() : "no game";
    return s_answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* skyraid_locate(const char* name) {
    s_answer.clear();
    const kite::Scene* scene = kite::Director::getInstance()->getRunningScene();
    const kite::Node* node = scene && s_host && name ? findVisible(scene, name) : nullptr;
    if (!node)
        return s_answer.c_str();
    const kite::Size& size = node->getContentSize();
    kite::Vec2 centre = node->convertToWorldSpace(kite::Vec2(size.width / 2, size.height / 2));
    kite::Vec2 onCanvas = s_host->canvas().convertDesignPointToCanvas(centre);
    s_answer = std::to_string(onCanvas.x) + "," + std::to_string(onCanvas.y);
    return s_answer.c_str();
}
}
