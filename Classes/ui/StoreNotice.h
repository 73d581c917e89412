// The notice that progress is not on disk yet: a small label on a dark plate at the top of
// the screen, shown on the menu and after a battle while the profile store cannot be read
// or written. The store retries at every save; the notice only tells the player.
#pragma once

#include <string>

namespace kite {
class Node;
}

// The notice's line for the store's present state; empty when everything is saved.
std::string storeNoticeText();

// Adds the notice to `parent` (once; a second call leaves the first) when there is
// anything to tell. The notice, or nullptr when everything is saved.
kite::Node* showStoreNotice(kite::Node* parent);
