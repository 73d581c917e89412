// The headless host: a portrait phone-sized frame, stepped until the budget is spent.
#include "HeadlessHost.h"

#include "HostSession.h"

#include "kite/Log.h"

namespace {
constexpr float kHeadlessFrameWidth = 480;
constexpr float kHeadlessFrameHeight = 800;
} // namespace

int runHeadless(const HostOptions& options, kite::Application& app) {
    HostSession session(options, app);
    std::string error;
    if (!session.launch(kHeadlessFrameWidth, kHeadlessFrameHeight, error)) {
        kite::log("skyraid: %s", error.c_str());
        return 1;
    }
    while (session.tick()) {
    }
    if (!session.writeReport(error)) {
        kite::log("skyraid: %s", error.c_str());
        return 1;
    }
    return 0;
}
