// The desktop host's own scenes, on the engine's examples target.
#include "HostScenes.h"

#include "kite/Application.h"
#include "kite/examples/KitchenSink.h"

void addHostScenes(kite::Application& app) {
    app.addHostScene("kitchen-sink", [] { return kite::KitchenSink::createScene(); });
}
