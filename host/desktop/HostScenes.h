// The scenes the desktop host brings besides the game's: the engine's showcase. The game
// is built without them; a host hands them to the application before launch.
#pragma once

namespace kite {
class Application;
}

// Adds the host's scenes ("kitchen-sink") to `app`, started by `--scene NAME`.
void addHostScenes(kite::Application& app);
