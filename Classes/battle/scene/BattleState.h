// What a battle is made of in one frame, listed for replays' state hashes and for traces: the
// hero, enemy planes, bosses, bullets and pickups with their screen positions (design units),
// and the run's counters. The kinds and their two numbers are documented in docs/trace.md.
// Reads the hero, the collision registries and `DataManager`; lists nothing outside a battle
// but the counters.
#pragma once

namespace kite {
class StateSink;
}

void describeBattleState(kite::StateSink& sink);
