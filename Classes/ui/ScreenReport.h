// The run report's view of the front end: which screen shows at exit and how the last
// battle stands.
#pragma once

namespace kite {
class RunReport;
}

// Sets "scene" to the screen showing (a screen's layer, not the plain scene holding it; a
// result layer over a battle names the layer, not the battle) and "outcome" to "running", "won", "finished",
// "lost" or "given_up" once a battle has started.
void describeScreen(kite::RunReport& report);
