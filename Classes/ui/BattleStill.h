// The background of the screens pushed over a battle (pause, lose): the captured picture
// of the battle, filling the width, and a still HUD showing the counters of that moment.
#pragma once

namespace kite {
class Node;
class Texture2D;
} // namespace kite

// Adds both to `screen`: the picture at z 0 (none when `still` is null) and the HUD at `hudZ`.
void addBattleStill(kite::Node* screen, kite::Texture2D* still, int hudZ);
